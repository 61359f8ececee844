// Writing a whole quiz file from a model held in memory.
#include "quiz_files/quiz_file_writer.h"

#include <limits>

#include "platform/codepage/ascii.h"
#include "quiz_files/access_numbers.h"
#include "quiz_files/documents.h"
#include "quiz_files/graphics.h"
#include "quiz_files/quiz_bytes.h"
#include "quiz_files/quiz_layout.h"
#include "quiz_files/scramble.h"

namespace velmar::quiz {

namespace {

// Builds the complete bytes of a quiz file in memory and returns them as one string.
// write_quiz_file runs check_model first, because the encoding steps rely on its limits, then
// works out the record numbers that the directories store, and only then appends the records in
// the order those numbers assume. Each part up to the graphics directory must therefore yield
// exactly as many whole records as the numbering counted, or the stored numbers would point at the
// wrong records.
constexpr std::int64_t kMaxRecordNumber = std::numeric_limits<std::int16_t>::max();

Error too_much(std::string what) { return Error{platform::ErrorCode::bad_record, std::move(what)}; }

// Refuses text longer than its field, counted in bytes, because put_text would cut it without an
// error. A width of 0 accepts only empty text.
Status check_text(std::string_view what, std::string_view text, std::size_t width) {
  if (text.size() > width)
    return too_much(std::string(what) + " has " + std::to_string(text.size()) +
                    " characters; the field holds " + std::to_string(width));
  return platform::ok_status();
}

Status check_model(const QuizModel& m, const RecordFormat& f) {
  const QuizHeader& h = m.header;
  if (m.questions.size() > kMaxQuestions) return too_much("a quiz holds at most 350 questions");
  const int n = static_cast<int>(m.questions.size());
  // An empty password field passes here; write_quiz_file fills it with 16 spaces.
  if (!h.password_field.empty() && h.password_field.size() != 16)
    return too_much("the scrambled password field must be 16 bytes");
  // The small format gives the survey instructions a width of 0, so any such text is refused there
  // instead of being lost.
  for (auto [what, text, width] : {std::tuple<const char*, const std::string&, std::size_t>{
                                       "the graded instructions", h.graded_instructions, 350},
                                   {"the survey instructions", h.survey_instructions, f.large ? 350u : 0u},
                                   {"the quiz title", h.title, 18},
                                   {"the course title", h.course_title, 18}})
    if (Status s = check_text(what, text, width); !s) return s;
  for (int k = 1; k <= n; ++k) {
    const QuestionRecord& q = m.questions[static_cast<std::size_t>(k - 1)];
    if (q.code_field.size() != 2)
      return too_much("question " + std::to_string(k) + " needs a 2-byte answer code");
    if (Status s =
            check_text("question " + std::to_string(k), q.text, static_cast<std::size_t>(f.text_width));
        !s)
      return s;
  }
  int s = h.survey_count;
  // Same blank rule as QuizFile::survey_count: with 20 questions and a first code other than 'Z',
  // a stored 32 counts as 0 and passes. If the first code is 'Z', 32 is a real count and is
  // refused as above 20.
  if (s == 32 && (n < 1 || decode_answer_code(m.questions[0].code_field) != 'Z')) s = 0;
  if (s > n) return too_much("survey count " + std::to_string(s) + " is above the question count");
  if (m.access_numbers.size() > kMaxAccessNumbers) return too_much("a quiz holds at most 999 access numbers");
  // access_record fills the slots after the last number with 0, so a stored 0 could not be told
  // from an empty slot.
  for (std::int32_t a : m.access_numbers)
    if (a == 0) return too_much("access number 0 marks an unused slot and cannot be stored");
  if (m.documents.size() > kMaxDocuments) return too_much("a quiz holds at most 19 documents");
  for (const Document& d : m.documents) {
    if (Status st = check_text("document name " + d.name, d.name, 12); !st) return st;
    if (d.return_flag < '0' || d.return_flag > '9')
      return too_much("document " + d.name + ": return flag is not a digit");
    // The line count is stored as a signed 16-bit value, so this limit keeps the later cast from
    // changing it.
    if (d.lines.size() > static_cast<std::size_t>(kMaxRecordNumber))
      return too_much("document " + d.name + " has too many lines");
    for (const std::string& line : d.lines)
      if (Status st = check_text("a line of document " + d.name, line, kDocumentLineWidth); !st) return st;
  }
  if (m.graphics.size() > kMaxGraphics) return too_much("a quiz holds at most 40 graphics");
  for (const Graphic& g : m.graphics) {
    if (Status st = check_text("graphic name " + g.name, g.name, 8); !st) return st;
    if (platform::trim_blanks_view(g.name).empty()) return too_much("a graphic needs a name");
    // A missing picture is allowed: append_picture then writes zero words in its place.
    if (!g.full_image.empty() && g.full_image.size() != kFullImageBytes)
      return too_much("graphic " + g.name + ": the full picture must be 23,040 bytes");
    if (!g.half_image.empty() && g.half_image.size() != kHalfImageBytes)
      return too_much("graphic " + g.name + ": the half-height picture must be 11,520 bytes");
  }
  return platform::ok_status();
}

// Encodes the numbers from index `first` on, one record's worth. The count field holds the total
// of all numbers, not this record's share. With 250 numbers the third record starts at index 200,
// fills 50 slots and sets the other 50 to 0.
std::string access_record(const std::vector<std::int32_t>& numbers, std::size_t first, bool with_count,
                          const RecordFormat& f) {
  std::string r(static_cast<std::size_t>(f.record_length), ' ');
  if (with_count) bytes::put_text(r, 0, 4, option_number_text(static_cast<int>(numbers.size())));
  for (std::size_t slot = 0; slot < kAccessNumbersPerRecord; ++slot) {
    std::size_t i = first + slot;
    // Slot 0 starts at byte 4, since the first four bytes belong to the count field, which stays
    // blank in later records.
    bytes::put32(r, 4 * (1 + slot), i < numbers.size() ? numbers[i] : 0);
  }
  return r;
}

// The image records of one picture: W words a record, the words after the
// picture 0.
void append_picture(std::string& out, const std::string& picture, std::size_t picture_bytes, int records,
                    const RecordFormat& f) {
  const std::size_t per_record = 4 * static_cast<std::size_t>(f.image_words);
  for (int i = 0; i < records; ++i) {
    std::string r(static_cast<std::size_t>(f.record_length), ' ');
    std::string words(per_record, '\0');
    std::size_t from = static_cast<std::size_t>(i) * per_record;
    // The last record is usually part full: in the small format record 56 starts at byte 22,660
    // and takes 380 bytes, leaving 32 zero bytes. Source and target lengths agree only because
    // check_model fixed the picture's size, so `words` keeps its length.
    if (!picture.empty() && from < picture_bytes)
      words.replace(0, std::min(per_record, picture_bytes - from), picture, from, per_record);
    r.replace(0, per_record, words);
    out += r;
  }
}

}  // namespace

Result<std::string> write_quiz_file(const QuizModel& m) {
  const RecordFormat f = record_format(m.large);
  if (Status s = check_model(m, f); !s) return s.error();
  const int n = static_cast<int>(m.questions.size());
  // Rounds up: 250 numbers need (250 + 99) / 100 = 3 records, which puts D at 25 for 20 questions.
  // No numbers give no record at all, and so no count field either.
  const int access_records =
      static_cast<int>((m.access_numbers.size() + kAccessNumbersPerRecord - 1) / kAccessNumbersPerRecord);

  // Record numbers first: D, each document's first record, G.
  const std::int64_t d = n + 2 + access_records;
  DocumentDirectory dir;
  dir.count_byte = static_cast<std::uint8_t>(m.documents.size());
  // Kept in 64 bits so that a record number too large for its 16-bit field is caught before the
  // casts below.
  std::int64_t next = d + 1;
  for (const Document& doc : m.documents) {
    if (next > kMaxRecordNumber) return too_much("the documents end beyond record 32,767");
    DocumentEntry e;
    e.name = doc.name;
    e.first_record = static_cast<std::int16_t>(next);
    e.reserved = doc.reserved;
    e.line_count = static_cast<std::int16_t>(doc.lines.size());
    e.return_flag = doc.return_flag;
    dir.entries.push_back(e);
    // Rounds up to whole records, matching the append loop further down. A document without lines
    // takes none, so the next document gets the same first record.
    next += (static_cast<std::int64_t>(doc.lines.size()) + f.document_lines - 1) / f.document_lines;
  }
  if (next > kMaxRecordNumber) return too_much("the graphics directory would be beyond record 32,767");
  dir.graphics_record = static_cast<std::int16_t>(next);

  GraphicsDirectory graphics;
  graphics.has_graphics = !m.graphics.empty();
  graphics.count = static_cast<std::int16_t>(m.graphics.size());
  for (const Graphic& g : m.graphics) graphics.names.emplace_back(platform::trim_blanks_view(g.name));

  QuizHeader header = m.header;
  if (header.password_field.empty()) header.password_field = std::string(16, ' ');
  // The first value carries both the question count and the format: 20 questions give 20 in the
  // small format and 2020 in the large.
  std::string out = encode_header(header, f, static_cast<std::int16_t>(n + (m.large ? 2000 : 0)));
  for (const QuestionRecord& q : m.questions) out += encode_question(q, f);
  for (int i = 0; i < access_records; ++i)
    out += access_record(m.access_numbers, static_cast<std::size_t>(i) * kAccessNumbersPerRecord, i == 0, f);
  out += encode_document_directory(dir, f);
  for (const Document& doc : m.documents) {
    for (std::size_t first = 0; first < doc.lines.size();
         first += static_cast<std::size_t>(f.document_lines)) {
      std::string r(static_cast<std::size_t>(f.record_length), ' ');
      for (std::size_t slot = 0;
           slot < static_cast<std::size_t>(f.document_lines) && first + slot < doc.lines.size(); ++slot)
        bytes::put_text(r, slot * kDocumentLineWidth, kDocumentLineWidth, doc.lines[first + slot]);
      out += r;
    }
  }
  // Written even when there are no graphics, since read_quiz_tables always reads the record that
  // the document directory names.
  out += encode_graphics_directory(graphics, f);
  // Both pictures are appended for every graphic, present or not, so that all slots have the same
  // size and image_first_record can find them by multiplication.
  for (const Graphic& g : m.graphics) {
    append_picture(out, g.full_image, kFullImageBytes, f.image_records, f);
    append_picture(out, g.half_image, kHalfImageBytes, f.image_records / 2, f);
  }
  return out;
}

}  // namespace velmar::quiz
