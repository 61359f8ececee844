// The reader of a quiz source beneath its parts (quiz_source.cpp: the quiz,
// its options, page layout and access numbers; source_questions.cpp,
// source_documents.cpp, source_graphics.cpp): the TOML tables, each
// reporting the keys nobody asked for, and typed values whose errors name
// the source and the line. An error is thrown as SourceError and becomes an
// Error at the reader's edge (parse_quiz_source).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <toml++/toml.h>

#include "quiz_files/quiz_file_writer.h"
#include "quizfile/quiz_source.h"
#include "quizfile/source_text.h"

namespace velmar::tools::source_reading {

// Thrown inside the reader and turned into an Error at its edge.
struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Reader;

// One TOML table of the source: hands out its keys and reports any key
// that nobody asked for.
class Fields {
 public:
  Fields(Reader& reader, const toml::table& table, std::string what)
      : reader_(reader), table_(table), what_(std::move(what)) {}

  const toml::node* get(std::string_view key) {
    seen_.insert(std::string(key));
    return table_.get(key);
  }
  void finish() const;
  // " (did you mean KEY?)" for a known key near the unknown one, else "".
  std::string did_you_mean(std::string_view key) const;
  int line() const { return static_cast<int>(table_.source().begin.line); }
  const std::string& what() const { return what_; }

 private:
  Reader& reader_;
  const toml::table& table_;
  std::string what_;
  std::set<std::string> seen_;
};

class Reader {
 public:
  Reader(std::string_view source, std::string_view label, std::filesystem::path base_dir,
         const BuildOptions& options)
      : source_(source),
        line_starts_(line_starts_of(source)),
        label_(label),
        base_dir_(std::move(base_dir)),
        options_(options) {}

  quiz::QuizModel read();

  [[noreturn]] void fail(int line, const std::string& message) const {
    throw SourceError(located(label_, line, message));
  }
  [[noreturn]] void fail(const toml::node& node, const std::string& message) const {
    fail(static_cast<int>(node.source().begin.line), message);
  }

  // --- typed values -------------------------------------------------------

  // The key's value; an error when the table lacks it.
  const toml::node& required(Fields& f, std::string_view key);

  std::string raw_string(const toml::node& n, std::string_view key);

  // A text as code page 437 bytes, with unmapped characters reported on
  // their own line.
  std::string code_page_text(const toml::node& n, std::string_view key);

  // `utf8` as code page 437 bytes; `n` is the value it came from.
  std::string converted_text(const toml::node& n, const std::string& utf8);

  // A one-line text of at most `width` characters. Line breaks and tabs are
  // looked for in the source's own characters: the code page's pictures ◙,
  // ♪ and ○ share their bytes.
  std::string line_text(Fields& f, std::string_view key, std::size_t width, bool is_required);

  // A question-markup text: line breaks join into one blank. The join looks
  // at the source's own line breaks and tabs, as line_text does, so it is
  // done before the conversion; the text is first converted as it stands,
  // so that a character the code page lacks is reported on its own line.
  std::string markup_text(const toml::node& n, std::string_view key);

  std::int64_t integer(const toml::node& n, std::string_view key, std::int64_t lo, std::int64_t hi);

  std::optional<std::int64_t> optional_integer(Fields& f, std::string_view key, std::int64_t lo,
                                               std::int64_t hi);

  bool boolean(const toml::node& n, std::string_view key);

  bool optional_boolean(Fields& f, std::string_view key, bool fallback);

  const toml::table& table(const toml::node& n, std::string_view key);

  // An array of tables ([[question]]), or nothing.
  std::vector<const toml::table*> tables(const toml::table& root, std::string_view key);

  // A file the source names: relative names are in the source's folder.
  std::filesystem::path side_file(const toml::node& n, std::string_view key);

  const std::string& label() const { return label_; }

  // The line of a string's first character: a multi-line string that opens
  // with a line break starts on the next line.
  int content_line(const toml::node& n) const;

 private:
  void read_options(const toml::table& root, quiz::QuizModel& model);
  void read_page_layout(const toml::table& root, quiz::QuizModel& model);
  void read_questions(const toml::table& root, quiz::QuizModel& model);
  void read_access_numbers(const toml::table& root, quiz::QuizModel& model);
  void read_documents(const toml::table& root, quiz::QuizModel& model);
  void read_graphics(const toml::table& root, quiz::QuizModel& model);
  std::string hex_image(const toml::node& n, std::string_view key, std::size_t bytes);
  bool picture_file(const toml::node& n, quiz::Graphic& g);
  void half_picture_file(const toml::node& n, quiz::Graphic& g);

  std::string_view source_;
  // Where each line of the source starts, found once: every text's line is
  // looked up here (a scan of the source per text made a build of a long
  // quiz quadratic).
  std::vector<std::size_t> line_starts_;
  std::string label_;
  std::filesystem::path base_dir_;
  const BuildOptions& options_;
};

}  // namespace velmar::tools::source_reading
