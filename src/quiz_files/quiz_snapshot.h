// The quiz as an attempt found it. An attempt reads its quiz again and again
// after it began: each question when it is shown, every answer code when it
// is graded, the questions not shown when the score file is made, the
// documents page by page and the pictures on [F3]. Read from the live file,
// a quiz copied over in place mid-attempt would show question 2 of the new
// quiz under the old header, grade it with the new key and record it; a quiz
// cut short would end the attempt without its record.
//
// So the loading copies every record an attempt can read into memory once,
// and the attempt reads only that copy: the header and the N question
// records, the access-number records, the document directory with each
// document's text records, and the graphics directory with the image slot
// of each named graphic. That is the file without the records no reader
// reaches; for the largest quiz (350 large questions, 999 access numbers,
// 19 documents and 40 graphics) 1.7 MB, of which the pictures are 1.4 MB,
// copied in 70 microseconds from the page cache (bench/README.md). A copy
// is never larger than its file.
//
// Access numbers are not taken from the copy: they are looked up and locked
// out in the live file under its lock (use_access_number in quiz_file.h).
#pragma once

#include "platform/result.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/record_source.h"

namespace velmar::quiz {

// How often a copy is taken again when the file changed while it was read
// (its stamp moved: someone wrote it meanwhile, e.g. copied a new quiz over
// it); kSnapshotPause apart.
inline constexpr int kSnapshotTries = 5;
inline constexpr int kSnapshotPauseMs = 20;

// The copy of what an attempt reads of the quiz in `live`: a QuizFile over
// bytes in memory that reads as `live` read when the copy was taken. Its
// records outside that set, writes and the lock give an Error. An Error,
// too, when the file cannot be read as a quiz, or kept changing while it
// was read.
Result<QuizFile> snapshot_quiz(RecordSource& live);

}  // namespace velmar::quiz
