// Questions read from other quiz formats (GIFT, Aiken, Moodle XML) and the
// quiz source they make.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmar::tools {

enum class ImportedKind { choice, fill_in, matching };

struct ImportedQuestion {
  int line = 0;       // where it starts in the file
  std::string title;  // "" when none; written as a comment
  ImportedKind kind = ImportedKind::choice;
  // Every text is plain UTF-8 (the readers turn HTML and markdown into
  // it: see html_text.h). A line break in the stem is a forced line break
  // on the screen; elsewhere it is a blank.
  std::string stem;
  // choice: the answers in order, answers[key] the right one; fill_in: the
  // accepted answers, the first one keyed.
  std::vector<std::string> answers;
  int key = 0;
  std::vector<std::pair<std::string, std::string>> pairs;  // matching
  // fill_in: a typed answer must be one of the accepted ones letter for
  // letter, case aside (GIFT and Moodle short answers are), not only in the
  // letters and digits the quiz compares otherwise.
  bool exact = false;
  // Plain text ("" for none): the feedback for the whole question, and the
  // feedback of each answer in the order of `answers` (may be shorter).
  std::string general_feedback;
  std::vector<std::string> feedback;
  std::string category;  // the bank's category, "" for none
  // The name of the picture it shows (one of ImportResult::pictures), ""
  // for none; linked from its text.
  std::string picture;
  // choice: the answers keep their written order when the quiz shuffles
  // answers (true/false, Moodle's <shuffleanswers>0).
  bool fixed_order = false;
};

// A picture a bank holds: written as a PNG file beside the source and named
// by a [[graphic]] of it.
struct ImportedPicture {
  int line = 0;           // where the bank holds it
  std::string name;       // the graphic's name: 1 to 8 of A-Z, 0-9, - and _
  std::string file_name;  // the name in lower case and ".png"
  std::string png;        // the file's bytes, a PNG that reads
};

// The text without the blanks, tabs and line ends around it (the readers'
// trim of a bank's texts).
std::string trimmed(std::string_view s);

struct ImportResult {
  std::vector<ImportedQuestion> questions;
  std::vector<std::string> warnings;  // "LINE: what was skipped and why"
  // "FILE:LINE: what" when the file cannot be read as a whole (a GIFT
  // brace that is never closed, XML that is not well formed): nothing is
  // imported then.
  std::string error;
  std::vector<ImportedPicture> pictures;
};

struct ImportedSource {
  std::string text;   // the quiz source (UTF-8 TOML)
  int questions = 0;  // the questions it holds
  // The pictures its [[graphic]] tables name, to be written beside it.
  std::vector<ImportedPicture> pictures;
};

// `label` names the file in the warnings (its file name in the comment at
// the top); `title` is the quiz title (cut to 18 characters). The source
// lists the twelve quiz options as a quiz made in Moodle starts, with
// "Show correct answers" on when some question has a note to show. Problems
// that would keep a question from building as intended (more than 20
// answers, texts that both need the ")" and the "}" answer delimiter) skip
// it with a warning; accepted answers no student could type (longer than
// the fill-in field, holding "*") are left out with one. The general
// feedback becomes the note shown with the answer when it fits (71
// characters), else a comment; answer feedback and the category become
// comments. Letters the code page lacks are warned about, naming the line.
ImportedSource imported_source(const ImportResult& imported, std::string_view label, std::string_view title,
                               std::vector<std::string>& warnings);

}  // namespace velmar::tools
