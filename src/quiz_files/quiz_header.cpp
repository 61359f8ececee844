// The quiz header (record 1) and its settings block.
#include "quiz_files/quiz_header.h"

#include "quiz_files/quiz_bytes.h"

namespace velmar::quiz {

namespace {

// Field offsets of the header record.
constexpr std::size_t kAtPassword = 2;
constexpr std::size_t kAtInstructions = 18;
// Fields up to the course title, which ends at byte 415, fit the small record exactly. The title
// is split: 14 characters at 368, the 7 settings bytes at 382, then the last 4 characters at 389.
constexpr std::size_t kAtTitleStart = 368;
constexpr std::size_t kAtSettings = 382;
constexpr std::size_t kAtTitleEnd = 389;
constexpr std::size_t kAtSurveyCount = 393;
constexpr std::size_t kAtTimeLimit = 394;
constexpr std::size_t kAtPageLayout = 396;
constexpr std::size_t kAtCourseTitle = 397;
// Equal to the small record's length, so this field exists only in large records and must not be
// touched in small ones.
constexpr std::size_t kAtSurveyInstructions = 415;
constexpr std::size_t kInstructionsWidth = 350;

bool bit(std::uint8_t byte, int n) { return (byte >> n) & 1; }
// Only sets bits, never clears one, so encode_settings has to start from zeroed bytes.
std::uint8_t with_bit(std::uint8_t byte, int n, bool on) {
  return on ? static_cast<std::uint8_t>(byte | (1 << n)) : byte;
}

}  // namespace

// Needs at least 7 bytes, since indexing is unchecked; decode_header checks the record length
// before it cuts them out.
QuizSettings decode_settings(std::string_view seven_bytes) {
  QuizSettings s;
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(seven_bytes[i]); };
  for (int k = 0; k < 8; ++k) {
    s.yes[static_cast<std::size_t>(k)] = bit(byte(0), k);
    s.fixed[static_cast<std::size_t>(k)] = bit(byte(1), k);
  }
  // Byte 2 packs what bytes 0 and 1 have no room for, and not in option order: options 11, 9, 12,
  // 10 and 9 from bit 4 down to bit 0. For example, 0x89 (bits 7, 3 and 0) means calculator_off,
  // option 9 YES and option 9 fixed.
  s.calculator_off = bit(byte(2), 7);
  s.page_layout_fixed = bit(byte(2), 6);
  s.unused_bit5 = bit(byte(2), 5);
  s.fixed[10] = bit(byte(2), 4);
  s.yes[8] = bit(byte(2), 3);
  s.fixed[11] = bit(byte(2), 2);
  s.fixed[9] = bit(byte(2), 1);
  s.fixed[8] = bit(byte(2), 0);
  s.question_seconds = bytes::get16(seven_bytes, 3);
  s.graded_limit = bytes::get16(seven_bytes, 5);
  return s;
}

// Must mirror decode_settings bit for bit, unused_bit5 included, so that a decoded block is
// written back unchanged.
std::string encode_settings(const QuizSettings& s) {
  std::string b(7, '\0');
  std::uint8_t b0 = 0, b1 = 0, b2 = 0;
  for (int k = 0; k < 8; ++k) {
    b0 = with_bit(b0, k, s.yes[static_cast<std::size_t>(k)]);
    b1 = with_bit(b1, k, s.fixed[static_cast<std::size_t>(k)]);
  }
  b2 = with_bit(b2, 7, s.calculator_off);
  b2 = with_bit(b2, 6, s.page_layout_fixed);
  b2 = with_bit(b2, 5, s.unused_bit5);
  b2 = with_bit(b2, 4, s.fixed[10]);
  b2 = with_bit(b2, 3, s.yes[8]);
  b2 = with_bit(b2, 2, s.fixed[11]);
  b2 = with_bit(b2, 1, s.fixed[9]);
  b2 = with_bit(b2, 0, s.fixed[8]);
  b[0] = static_cast<char>(b0);
  b[1] = static_cast<char>(b1);
  b[2] = static_cast<char>(b2);
  bytes::put16(b, 3, s.question_seconds);
  bytes::put16(b, 5, s.graded_limit);
  return b;
}

std::string option_number_text(int value) {
  std::string digits = std::to_string(value);
  // Padding to four first guarantees that size - 3 below cannot wrap. 45 becomes "  45" and then "
  // 45"; 12345 is not padded and yields "345".
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), ' ');
  return digits.substr(digits.size() - 3);
}

// Options 1 to 9 are YES/NO and 10 to 12 are numbers. The time limit is a parameter because it is
// stored outside the settings block.
std::array<QuizOption, 12> quiz_options(const QuizSettings& s, std::int16_t time_limit) {
  std::array<QuizOption, 12> options;
  for (std::size_t k = 0; k < 12; ++k) options[k].fixed_mark = s.fixed[k] ? '*' : '-';
  for (std::size_t k = 0; k < 9; ++k) options[k].value = s.yes[k] ? "YES" : " NO";
  options[9].value = option_number_text(s.question_seconds);
  options[10].value = option_number_text(time_limit);
  options[11].value = option_number_text(s.graded_limit);
  return options;
}

Result<QuizHeader> decode_header(std::string_view record) {
  // Two bytes are enough to learn the format; only then is the length the record must have known.
  if (record.size() < 2) return bad_file("quiz header is shorter than 2 bytes");
  QuizHeader h;
  h.first_value = bytes::get16(record, 0);
  auto first = decode_first_value(h.first_value);
  if (!first) return first.error();
  const RecordFormat& f = first->format;
  // This one check covers every fixed offset read below. A longer record is accepted and its extra
  // bytes are ignored.
  if (record.size() < static_cast<std::size_t>(f.record_length))
    return bad_file("quiz header is shorter than its record length " + std::to_string(f.record_length));
  h.large = f.large;
  h.question_count = first->question_count;
  h.password_field = std::string(record.substr(kAtPassword, 16));
  h.graded_instructions = std::string(record.substr(kAtInstructions, kInstructionsWidth));
  if (f.large) h.survey_instructions = std::string(record.substr(kAtSurveyInstructions, kInstructionsWidth));
  h.title = std::string(record.substr(kAtTitleStart, 14)) + std::string(record.substr(kAtTitleEnd, 4));
  h.settings = decode_settings(record.substr(kAtSettings, 7));
  h.survey_count = static_cast<std::uint8_t>(record[kAtSurveyCount]);
  h.time_limit = bytes::get16(record, kAtTimeLimit);
  h.page_layout = static_cast<std::uint8_t>(record[kAtPageLayout]);
  h.course_title = std::string(record.substr(kAtCourseTitle, 18));
  // Derived for display: encode_header writes settings and time_limit, so a change made only in
  // options is not saved.
  h.options = quiz_options(h.settings, h.time_limit);
  return h;
}

PageLayout PageLayout::from_byte(std::uint8_t byte) {
  // Example: 150 is binary 10 01 0110, giving bottom 2, top 1 and 6 + 51 = 57 printed lines.
  return {.top = (byte & 48) / 16, .printed = (byte & 15) + 51, .bottom = (byte & 192) / 64};
}

std::uint8_t PageLayout::to_byte() const {
  // The inverse of from_byte: 57, 1 and 2 give 6 | 16 | 128 = 150. The masks keep each value
  // inside its own bits, so one out of range wraps (67 printed lines are stored as 51) rather than
  // spilling into its neighbour.
  return static_cast<std::uint8_t>(((printed - 51) & 15) | ((top & 3) << 4) | ((bottom & 3) << 6));
}

// The header record's bytes; used by the writer.
std::string encode_header(const QuizHeader& h, const RecordFormat& f, std::int16_t first_value) {
  // Starting from spaces leaves bytes no field covers blank, such as those after the survey
  // instructions in a large record.
  std::string r(static_cast<std::size_t>(f.record_length), ' ');
  // The argument is stored, not h.first_value; likewise f, not h.large, decides the format.
  bytes::put16(r, 0, first_value);
  bytes::put_text(r, kAtPassword, 16, h.password_field);
  bytes::put_text(r, kAtInstructions, kInstructionsWidth, h.graded_instructions);
  bytes::put_text(r, kAtTitleStart, 14,
                  std::string_view(h.title).substr(0, std::min<std::size_t>(14, h.title.size())));
  // encode_settings returns exactly 7 bytes, so the replacement keeps the record's length and
  // later offsets hold.
  r.replace(kAtSettings, 7, encode_settings(h.settings));
  // substr(14) throws on a title shorter than 14 characters, so short titles take the other
  // branch.
  if (h.title.size() > 14)
    bytes::put_text(r, kAtTitleEnd, 4, std::string_view(h.title).substr(14));
  else
    bytes::put_text(r, kAtTitleEnd, 4, "");
  r[kAtSurveyCount] = static_cast<char>(h.survey_count);
  bytes::put16(r, kAtTimeLimit, h.time_limit);
  r[kAtPageLayout] = static_cast<char>(h.page_layout);
  bytes::put_text(r, kAtCourseTitle, 18, h.course_title);
  if (f.large) bytes::put_text(r, kAtSurveyInstructions, kInstructionsWidth, h.survey_instructions);
  return r;
}

}  // namespace velmar::quiz
