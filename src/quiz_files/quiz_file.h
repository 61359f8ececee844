// The quiz file (.QIZ) and the score file (.SCR): their records, reading them,
// writing a whole quiz, locking out used access numbers and appending score
// records.
//
// A quiz file is a sequence of fixed-length records numbered from 1. The
// 2-byte value v at offset 0 chooses the record format: v <= 1500 is the
// small format (records of 415 bytes, question count N = v), v > 1500 the
// large format (888 bytes, N = v - 2000). All integers are little-endian
// signed, 2 bytes unless said otherwise; texts are code page 437 bytes,
// space-padded on the right.
//
//   record 1                      quiz header
//   records 2 .. N+1              question k at record k+1
//   records N+2 .. N+1+ceil(M/100) access numbers (none when M = 0); the
//                                 count M is the first three characters of
//                                 record N+2 as a decimal number
//   record D = N+2+ceil(M/100)    document directory (K, entries, G)
//   document text records         P = 7 (small) / 15 (large) lines of 59
//                                 characters each; line j of a document is
//                                 slot (j-1) mod P of record first+(j-1)/P
//   record G                      graphics directory: 42 fields of 8 bytes
//   records G+1 ...               images
//
// Images. Every graphic name in the graphics directory owns one image slot of
// 1.5 R records (R = 56 small / 26 large), in the order of the names: the
// slot of graphic k (k = 1 for the name in field 3, the first name) starts at
// record G + 1 + (k - 1) * 1.5 R. A slot holds the full 480 x 384 picture
// (23,040 bytes = 5,760 four-byte words) in its first R records and then the
// 480 x 192 half-height picture (11,520 bytes = 2,880 words) in R/2 records.
// Each record holds W = 103 (small) / 222 (large) words at offsets 0, 4, ...;
// the picture bytes are the word bytes in file order (60 bytes per pixel row,
// rows top to bottom, leftmost pixel in the most significant bit). The reader
// and the writer below both use this rule.
//
// The writer fills bytes no field covers with spaces; unused access-number
// slots hold 0, and so do the image words after the end of a picture.
//
// Every reader checks the bounds first: a value that would send a read
// outside the file (or past a field) comes back as an Error, never as a
// crash or a read of bytes that are not there.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/result.h"

namespace velmar::quiz {

using platform::Error;
using platform::Result;
using platform::Status;

// ---------------------------------------------------------------------------
// Record format

inline constexpr int small_record_length = 415;
inline constexpr int large_record_length = 888;
inline constexpr int max_questions = 350;
inline constexpr int max_access_numbers = 999;
inline constexpr int access_numbers_per_record = 100;
inline constexpr int max_documents = 19;       // K outside 1..19: no documents
inline constexpr int document_entry_room = 21;  // entries the directory has room for
inline constexpr int document_line_width = 59;
inline constexpr int graphics_fields = 42;
inline constexpr int max_graphics = 40;
inline constexpr int image_width = 480;
inline constexpr int full_image_height = 384;
inline constexpr int half_image_height = 192;
inline constexpr int full_image_bytes = 23040;  // 5,760 words
inline constexpr int half_image_bytes = 11520;  // 2,880 words

struct RecordFormat {
  bool large = false;
  int record_length = small_record_length;  // 415 / 888
  int text_width = 408;                     // question text: 408 / 880
  int document_lines = 7;                   // P: 7 / 15 lines per text record
  int image_words = 103;                    // W: 103 / 222 words per image record
  int image_records = 56;                   // R: 56 / 26 records per full picture
  int slot_records() const { return image_records * 3 / 2; }  // 84 / 39
};
RecordFormat record_format(bool large);

// The format and question count the first value v stands for; an Error when
// the count is negative or above 350.
struct FirstValue {
  RecordFormat format;
  int question_count = 0;
};
Result<FirstValue> decode_first_value(std::int16_t v);

// ---------------------------------------------------------------------------
// Where records come from. The quiz file keeps host I/O behind this small
// interface so that the readers also run over bytes in memory (fuzzing,
// tests). Offsets are in bytes.

class RecordSource {
 public:
  virtual ~RecordSource() = default;
  virtual Result<std::uint64_t> size() const = 0;
  // Exactly n bytes at offset, or an Error when they are not all there.
  virtual Result<std::string> read_exact(std::uint64_t offset, std::size_t n) const = 0;
  virtual Status write_at(std::uint64_t offset, std::string_view bytes) = 0;
  virtual Status sync() = 0;
  virtual Status lock_exclusive() = 0;
  virtual Status unlock() = 0;
};

// An open platform::File (owned).
class FileRecordSource : public RecordSource {
 public:
  explicit FileRecordSource(platform::File file) : file_(std::move(file)) {}
  Result<std::uint64_t> size() const override;
  Result<std::string> read_exact(std::uint64_t offset, std::size_t n) const override;
  Status write_at(std::uint64_t offset, std::string_view bytes) override;
  Status sync() override;
  Status lock_exclusive() override;
  Status unlock() override;
  platform::File& file() { return file_; }

 private:
  platform::File file_;
};

// Bytes in memory; locking does nothing.
class MemoryRecordSource : public RecordSource {
 public:
  explicit MemoryRecordSource(std::string bytes) : bytes_(std::move(bytes)) {}
  Result<std::uint64_t> size() const override;
  Result<std::string> read_exact(std::uint64_t offset, std::size_t n) const override;
  Status write_at(std::uint64_t offset, std::string_view bytes) override;
  Status sync() override { return platform::ok_status(); }
  Status lock_exclusive() override { return platform::ok_status(); }
  Status unlock() override { return platform::ok_status(); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// ---------------------------------------------------------------------------
// Quiz header (record 1)

// One of the twelve quiz options as the options screen shows it.
struct QuizOption {
  std::string value;  // exactly 3 characters: "YES", " NO" or a number ("  5")
  char fixed_mark = '-';  // '*' = the student may not change it, '-' = may
};

// The 7-byte settings block, bit for bit.
struct QuizSettings {
  std::array<bool, 9> yes{};     // [k-1]: value of option k (1..9) is YES
  std::array<bool, 12> fixed{};  // [k-1]: option k (1..12) is fixed ('*')
  bool calculator_off = false;      // byte 2 bit 7
  bool page_layout_fixed = false;   // byte 2 bit 6
  bool unused_bit5 = false;         // byte 2 bit 5, kept for writing back
  std::int16_t question_seconds = 0;  // option 10: seconds per question, 0 = none
  std::int16_t graded_limit = 0;      // option 12: graded questions to use, 0 = all
};
QuizSettings decode_settings(std::string_view seven_bytes);
std::string encode_settings(const QuizSettings& settings);

// A number as an option value: right-justified in four columns, the last
// three kept (5 -> "  5", 1000 -> "000").
std::string option_number_text(int value);

// The twelve options; option 11's value is the quiz time limit.
std::array<QuizOption, 12> quiz_options(const QuizSettings& settings, std::int16_t time_limit);

struct QuizHeader {
  std::int16_t first_value = 0;  // v
  bool large = false;
  int question_count = 0;        // N
  std::string password_field;    // 16 bytes, scrambled
  std::string graded_instructions;  // 350
  std::string survey_instructions;  // 350, large format only ("" in small)
  std::string title;             // 18: characters 1-14 at 368, 15-18 at 389
  QuizSettings settings;
  std::array<QuizOption, 12> options;  // decoded from settings and time_limit
  std::uint8_t survey_count = 0;   // S as stored (32 may mean blank)
  std::int16_t time_limit = 0;     // minutes (option 11)
  std::uint8_t page_layout = 0;
  std::string course_title;        // 18
};
Result<QuizHeader> decode_header(std::string_view record);

// ---------------------------------------------------------------------------
// Passwords and answer codes
//
// Both are stored as pairs of bytes (key, key XOR character). The writer's
// key bytes come from a KeySource: fixed_keys() gives the same bytes every
// time (reproducible files), random_keys() draws them from the generator.
// Key bytes are never 0, so a scrambled password never starts with 0 (which
// would read as "no password").

using KeySource = std::function<std::uint8_t()>;
KeySource fixed_keys();  // always 0xA7
KeySource random_keys(platform::Random& random);  // 1..255

// No password: the field is 16 spaces or starts with byte 0.
bool password_is_blank(std::string_view field16);
// The 8 characters: character i = byte 2i-1 XOR byte 2i.
std::string unscramble_password(std::string_view field16);
// The password (at most 8 characters, padded with spaces); a password that is
// blank after trimming gives 16 spaces.
Result<std::string> scramble_password(std::string_view password, const KeySource& keys);

// Checks the master password; may be empty (no master password).
using MasterPasswordCheck = std::function<bool(std::string_view typed)>;
// The typed entry, trimmed, against the unscrambled password upper-cased and
// trimmed, or against the master password.
bool password_accepted(std::string_view field16, std::string_view typed,
                       const MasterPasswordCheck& master);

char decode_answer_code(std::string_view two_bytes);  // byte 2 XOR byte 1
std::string scramble_answer_code(char code, const KeySource& keys);

// ---------------------------------------------------------------------------
// Question records (question k at record k+1)

struct QuestionRecord {
  std::uint8_t unused0 = ' ';
  std::string code_field = "  ";  // 2 bytes, scrambled answer code
  char answer_code = 0;           // decoded on reading: 'A'..'T', 'Z' = survey; below 'A' improper
  std::uint8_t shuffle_limit = 0;
  std::uint8_t unused4 = ' ';
  std::uint8_t matching_count = 0;  // 0 or 32 = not a matching question
  char matching_flag = ' ';         // first question only: 'X' = the quiz has matching questions
  std::string text;                 // 408 / 880

  bool is_matching() const { return matching_count != 0 && matching_count != 32; }
  int matching_items() const { return is_matching() ? matching_count : 0; }
};
Result<QuestionRecord> decode_question(std::string_view record, const RecordFormat& format);

// ---------------------------------------------------------------------------
// Access numbers

// M from the first three characters of record N+2: blanks then digits then
// blanks ("  5", "100", "   " = 0). A record that does not start with a
// blank or a digit is the document directory of a quiz without access
// numbers: M = 0. Text that starts like a number but is not one is an Error.
Result<int> decode_access_count(std::string_view record);

struct AccessNumbers {
  int count = 0;                      // M
  std::vector<std::int32_t> entries;  // M entries; used ones are negated
};

// Where entry i (1-based) of the access records starting at first_record lies.
struct EntryPlace {
  int record = 0;
  int offset = 0;
};
EntryPlace access_entry_place(int first_record, int i);

// The typed access number as a 4-byte integer; nothing for text that is not
// a whole number in range, for 0 and for negative numbers (never accepted).
std::optional<std::int32_t> parse_access_number(std::string_view typed);

// ---------------------------------------------------------------------------
// Documents

struct DocumentEntry {
  std::string name;  // 12 characters as stored (compare trimmed)
  std::int16_t first_record = 0;
  std::int16_t reserved = 0;
  std::int16_t line_count = 0;
  char return_flag = '0';  // '0' once, '1' may return with F4, other: once, no F4
};

struct DocumentDirectory {
  std::uint8_t count_byte = 0;          // K as stored
  std::vector<DocumentEntry> entries;   // K entries when 1 <= K <= 19, else none
  std::int16_t graphics_record = 0;     // G
};
// Decodes the record; checks nothing against the file.
DocumentDirectory decode_document_directory(std::string_view record);

// ---------------------------------------------------------------------------
// Graphics

struct GraphicsDirectory {
  bool has_graphics = false;       // "GRAPH" somewhere in field 1
  std::int16_t count = 0;          // C
  std::vector<std::string> names;  // C names, trimmed (at most 40)
};
// An Error when "GRAPH" is present and C is negative or above 40.
Result<GraphicsDirectory> decode_graphics_directory(std::string_view record);

enum class ImageSize { full, half };

// ---------------------------------------------------------------------------
// Reading an open quiz file

class QuizFile {
 public:
  // Reads v and the header; checks that the file holds the header and the N
  // question records.
  static Result<QuizFile> open(std::unique_ptr<RecordSource> source);

  const QuizHeader& header() const { return header_; }
  const RecordFormat& format() const { return format_; }
  int question_count() const { return header_.question_count; }
  std::uint64_t record_count() const { return record_count_; }  // whole records in the file
  RecordSource& source() { return *source_; }

  // Record r (1-based), whole; an Error outside the file.
  Result<std::string> read_record(std::int64_t r) const;
  // Question k (1..N), read from the file now.
  Result<QuestionRecord> read_question(int k) const;

  // S after the blank rule: when the stored byte is 32 and question 1's code
  // is not 'Z', there is no survey section (S = 0). An Error when S > N.
  Result<int> survey_count() const;

  int first_access_record() const { return question_count() + 2; }
  Result<int> access_count() const;               // M, read now
  Result<AccessNumbers> read_access_numbers() const;
  // D = N + 2 + ceil(M/100).
  static int document_directory_record(int question_count, int access_count);

  // The directory at record D, checked against the file: every document's
  // text records and record G must lie inside it.
  Result<DocumentDirectory> read_document_directory(int access_count) const;
  // Line j (1-based, up to the entry's line count) of a document: 59 characters.
  Result<std::string> read_document_line(const DocumentEntry& entry, int j) const;
  Result<GraphicsDirectory> read_graphics_directory(int graphics_record) const;
  // Image of graphic k (1-based over the names): 23,040 or 11,520 bytes.
  Result<std::string> read_image(int graphics_record, int k, ImageSize size) const;
  // First record of graphic k's image slot.
  int image_first_record(int graphics_record, int k) const;

  // Looks the typed number up among the M entries and, unless entry_mode is
  // 0, locks it out by negating the entry; only those 4 bytes are written.
  // Locking out is done under an exclusive lock of the file and synced
  // before returning, so two students racing for one number cannot both get
  // in; a file that cannot be locked or written gives an Error, never an
  // entry without the lock-out. true = accepted.
  Result<bool> use_access_number(std::string_view typed, int entry_mode);

 private:
  QuizFile(std::unique_ptr<RecordSource> source, RecordFormat format, QuizHeader header,
           std::uint64_t record_count)
      : source_(std::move(source)), format_(format), header_(std::move(header)),
        record_count_(record_count) {}

  std::unique_ptr<RecordSource> source_;
  RecordFormat format_;
  QuizHeader header_;
  std::uint64_t record_count_ = 0;
};

// ---------------------------------------------------------------------------
// Loading a quiz for an attempt

// drive + course directory + "\" + trimmed name + ".QIZ" / ".SCR". The name
// must be a plain file name: not empty, no path separators, drive colon,
// wildcards, control characters or leading dot (an Error otherwise).
Result<std::string> quiz_file_path(std::string_view drive, std::string_view course_dir,
                                   std::string_view quiz_name);
Result<std::string> score_file_path(std::string_view drive, std::string_view course_dir,
                                    std::string_view quiz_name);

// Opens the quiz file read-write (access numbers are written back).
Result<QuizFile> open_quiz_file(const platform::FileSystem& files, std::string_view path);

// Everything the loading reads, apart from the password and access-number
// screens, in one go: S (blank rule), M (read in every attempt), D, the
// documents and the graphics directory.
struct QuizTables {
  int survey_count = 0;
  int access_count = 0;
  int document_directory_record = 0;
  DocumentDirectory documents;
  GraphicsDirectory graphics;
};
Result<QuizTables> read_quiz_tables(const QuizFile& quiz);

// ---------------------------------------------------------------------------
// Writing a whole quiz

struct Document {
  std::string name;  // at most 12 characters
  std::vector<std::string> lines;  // each at most 59 characters
  char return_flag = '1';
  std::int16_t reserved = 0;
};

struct Graphic {
  std::string name;        // at most 8 characters, no extension
  std::string full_image;  // 23,040 bytes, or empty for a blank picture
  std::string half_image;  // 11,520 bytes, or empty for a blank picture
};

// The header's first_value, large and question_count are taken from
// `large` and the question list; every other field is written as it stands
// (password_field and code_field already scrambled: see scramble_password and
// scramble_answer_code). Documents follow record D in order, then the
// graphics directory (always written; without graphics it has no "GRAPH"),
// then one image slot per graphic.
struct QuizModel {
  bool large = false;
  QuizHeader header;
  std::vector<QuestionRecord> questions;
  std::vector<std::int32_t> access_numbers;  // M entries; none may be 0
  std::vector<Document> documents;           // at most 19
  std::vector<Graphic> graphics;             // at most 40
};

// The file's bytes; an Error for a model the format cannot hold (too many
// items, a text longer than its field, a record number above 32,767).
Result<std::string> write_quiz_file(const QuizModel& model);

// ---------------------------------------------------------------------------
// Score file

inline constexpr int score_fixed_fields = 7;
inline constexpr std::array<int, 7> score_fixed_widths = {20, 3, 3, 3, 5, 5, 9};
inline constexpr int choice_answer_width = 2;
inline constexpr int typed_answer_width = 21;

struct ScoreFileHeader {
  std::int16_t record_length = 0;  // L = 2N + 19T + 48 = sum of the widths
  std::int16_t field_count = 0;    // F = N + 7
  std::int16_t last_record = 1;    // 1 = no score yet
  std::vector<std::uint8_t> widths;  // F widths
};
// The header of a new score file: typed[q-1] tells whether question q takes a
// typed answer.
ScoreFileHeader make_score_header(const std::vector<bool>& typed);
std::string encode_score_header(const ScoreFileHeader& header);  // L bytes
// Checks F and L against the widths.
Result<ScoreFileHeader> decode_score_header(std::string_view bytes);

struct ScoreAnswer {
  bool presented = false;  // false: the field stays blank
  char mark = ' ';         // '+', '-', or ' ' for a survey question
  std::string answer;      // "A".."T", the typed text, or "" when unanswered
};

struct ScoreRecord {
  std::string student_name;
  int percent = 0;
  int points = 0;
  int score = 0;
  std::string date_text;      // the first 5 characters are stored (mm-dd)
  std::string time_text;      // the first 5 characters are stored (hh:mm)
  std::string access_number;  // as typed; "" when none was asked
  std::vector<ScoreAnswer> answers;  // question q at [q-1]
};

// floor(100 * score / points + 0.4); 0 when points is 0.
int score_percent(int score, int points);

// The record laid out by the widths of the header: space-filled, texts
// upper-cased and cut to their field, numbers right-justified (a number too
// wide for its field is written as '*' characters).
std::string format_score_record(const ScoreFileHeader& header, const ScoreRecord& record);

// Appends one record: under an exclusive lock of the file, reads the header
// (writing a new one made by make_header when the file is empty), writes the
// record at last + 1 and syncs it, then sets last to last + 1 in the header
// and syncs again. The file must be opened read-write (open_or_create).
Status append_score_record(RecordSource& file, const std::function<Result<ScoreFileHeader>()>& make_header,
                           const ScoreRecord& record);
// The same on a path: creates the file when missing.
Status append_score_record(const platform::FileSystem& files, std::string_view path,
                           const std::function<Result<ScoreFileHeader>()>& make_header,
                           const ScoreRecord& record);

// A score file as stored: the header and, for each record 2..last, its fields
// cut by the width table.
struct ScoreFile {
  ScoreFileHeader header;
  std::vector<std::vector<std::string>> records;
};
// An Error when the header disagrees with the file's length.
Result<ScoreFile> read_score_file(const RecordSource& file);

}  // namespace velmar::quiz
