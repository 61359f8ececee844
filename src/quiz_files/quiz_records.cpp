// Question records, the document directory and the graphics directory.
#include "platform/ascii.h"
#include "quiz_files/quiz_bytes.h"
#include "quiz_files/quiz_encode.h"
#include "quiz_files/quiz_file.h"

namespace velmar::quiz {

namespace {
// The text follows seven single-byte places, 0 to 6. In the small format it ends the record
// exactly (7 + 408 = 415); in the large one 7 + 880 = 887 leaves one byte over.
constexpr std::size_t question_text_at = 7;
constexpr std::size_t entry_size = 19;
constexpr std::size_t entries_at = 2;
constexpr std::size_t field_size = 8;
}  // namespace

Result<QuestionRecord> decode_question(std::string_view r, const RecordFormat& f) {
  // This one test covers the fixed offsets 0 to 6 as well as the text, so the reads below need no
  // checks of their own.
  if (r.size() < question_text_at + static_cast<std::size_t>(f.text_width))
    return bad_file("question record is shorter than " + std::to_string(f.record_length) + " bytes");
  QuestionRecord q;
  q.unused0 = static_cast<std::uint8_t>(r[0]);
  // The stored pair is kept beside the decoded letter, so that encode_question can write back the
  // same two bytes without needing a key.
  q.code_field = std::string(r.substr(1, 2));
  q.answer_code = decode_answer_code(q.code_field);
  q.shuffle_limit = static_cast<std::uint8_t>(r[3]);
  q.unused4 = static_cast<std::uint8_t>(r[4]);
  q.matching_count = static_cast<std::uint8_t>(r[5]);
  q.matching_flag = r[6];
  q.text = std::string(r.substr(question_text_at, static_cast<std::size_t>(f.text_width)));
  return q;
}

std::string encode_question(const QuestionRecord& q, const RecordFormat& f) {
  // Starting from spaces gives the spare last byte of a large record a defined value.
  std::string r(static_cast<std::size_t>(f.record_length), ' ');
  r[0] = static_cast<char>(q.unused0);
  // The pair comes from code_field, and answer_code is not looked at here. To change the answer,
  // code_field must be given a new pair, as scramble_answer_code makes it.
  bytes::put_text(r, 1, 2, q.code_field);
  r[3] = static_cast<char>(q.shuffle_limit);
  r[4] = static_cast<char>(q.unused4);
  r[5] = static_cast<char>(q.matching_count);
  r[6] = q.matching_flag;
  bytes::put_text(r, question_text_at, static_cast<std::size_t>(f.text_width), q.text);
  return r;
}

// Bad input gives no Error here but a directory with fewer entries or none, so a caller that cares
// has to compare count_byte with entries.size().
DocumentDirectory decode_document_directory(std::string_view r) {
  DocumentDirectory d;
  if (r.size() < 2) return d;
  d.count_byte = static_cast<std::uint8_t>(r[0]);
  // The graphics record number sits in the last two bytes, at offset 413 or 886 depending on the
  // format. It is read before the count is judged, so it is kept even when the count is out of
  // range.
  d.graphics_record = bytes::get16(r, r.size() - 2);
  if (d.count_byte < 1 || d.count_byte > max_documents) return d;
  for (std::size_t i = 0; i < d.count_byte; ++i) {
    std::size_t at = entries_at + entry_size * i;
    // An entry may not run into the graphics number at the end. In a 415-byte record entry 21 ends
    // at 2 + 19 * 21 = 401, while entry 22 would end at 420, past 413, and stops the loop.
    if (at + entry_size > r.size() - 2) break;
    DocumentEntry e;
    e.name = std::string(r.substr(at, 12));
    e.first_record = bytes::get16(r, at + 12);
    e.reserved = bytes::get16(r, at + 14);
    e.line_count = bytes::get16(r, at + 16);
    e.return_flag = r[at + 18];
    d.entries.push_back(std::move(e));
  }
  return d;
}

std::string encode_document_directory(const DocumentDirectory& d, const RecordFormat& f) {
  std::string r(static_cast<std::size_t>(f.record_length), ' ');
  // The count is written as it stands, not taken from entries.size(), so whoever adds or removes
  // an entry must change both.
  r[0] = static_cast<char>(d.count_byte);
  for (std::size_t i = 0; i < d.entries.size(); ++i) {
    const DocumentEntry& e = d.entries[i];
    std::size_t at = entries_at + entry_size * i;
    bytes::put_text(r, at, 12, e.name);
    bytes::put16(r, at + 12, e.first_record);
    bytes::put16(r, at + 14, e.reserved);
    bytes::put16(r, at + 16, e.line_count);
    r[at + 18] = e.return_flag;
  }
  bytes::put16(r, r.size() - 2, d.graphics_record);
  return r;
}

Result<GraphicsDirectory> decode_graphics_directory(std::string_view r) {
  GraphicsDirectory g;
  if (r.size() < graphics_fields * field_size) return bad_file("graphics directory record is too short");
  // The word may stand anywhere within the first 8 bytes. Without it the record is not an error:
  // the quiz simply has no graphics, and the count field is not read.
  g.has_graphics = r.substr(0, field_size).find("GRAPH") != std::string_view::npos;
  if (!g.has_graphics) return g;
  g.count = bytes::get16(r, field_size);
  // The count is checked before the loop uses it; the length test above covers only the fixed
  // number of fields.
  if (g.count < 0 || g.count > max_graphics)
    return bad_file("graphics directory names " + std::to_string(g.count) + " graphics (at most 40)");
  // Fields 0 and 1 hold the marker and the count, so name i is in field 2 + i. The fortieth name
  // (i = 39) starts at 8 * 41 = 328 and ends with the last of the 42 fields.
  for (int i = 0; i < g.count; ++i)
    g.names.emplace_back(platform::trim_blanks_view(r.substr(field_size * static_cast<std::size_t>(2 + i), field_size)));
  return g;
}

std::string encode_graphics_directory(const GraphicsDirectory& g, const RecordFormat& f) {
  std::string r(static_cast<std::size_t>(f.record_length), ' ');
  if (!g.has_graphics) {
    // The marker field stays blank, which is what makes decode_graphics_directory report no
    // graphics when it reads this record.
    bytes::put16(r, field_size, 0);
    return r;
  }
  bytes::put_text(r, 0, field_size, "GRAPH");
  bytes::put16(r, field_size, g.count);
  for (std::size_t i = 0; i < g.names.size(); ++i) bytes::put_text(r, field_size * (2 + i), field_size, g.names[i]);
  return r;
}

}  // namespace velmar::quiz
