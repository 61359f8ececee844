#include "quizfile/quiz_source.h"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>

#include <toml++/toml.h>

#include "platform/codepage/ascii.h"
#include "quiz_files/access_numbers.h"
#include "quiz_files/documents.h"
#include "quiz_files/graphics.h"
#include "quiz_files/question_records.h"
#include "quiz_files/quiz_header.h"
#include "quiz_files/quiz_layout.h"
#include "quizfile/bitmap.h"
#include "quizfile/near_words.h"
#include "quizfile/png_picture.h"
#include "quizfile/question_facts.h"
#include "quizfile/quiz_model_io.h"
#include "quizfile/source_text.h"

namespace velmar::tools {

namespace {

using platform::Error;
using platform::ErrorCode;

// Thrown inside the reader and turned into an Error at its edge.
struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using platform::trim_blanks;
using platform::upper_case;

class Reader;

// For a TOML error about a backslash in a basic string: the literal string
// that keeps backslashes as they are (matching questions need them).
std::string escape_hint(std::string_view description) {
  if (description.find("escape") == std::string_view::npos &&
      description.find("backslash") == std::string_view::npos &&
      description.find("unicode scalar") == std::string_view::npos) {
    return "";
  }
  return "; a backslash in a \"...\" or \"\"\"...\"\"\" string starts an escape: write the text as a literal "
         "string in '...' or '''...''' to keep its backslashes as they are (as matching questions need)";
}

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
      : source_(source), label_(label), base_dir_(std::move(base_dir)), options_(options) {}

  quiz::QuizModel read();

  [[noreturn]] void fail(int line, const std::string& message) const {
    throw SourceError(located(label_, line, message));
  }
  [[noreturn]] void fail(const toml::node& node, const std::string& message) const {
    fail(static_cast<int>(node.source().begin.line), message);
  }

  // --- typed values -------------------------------------------------------

  const toml::node& required(Fields& f, std::string_view key) {
    const toml::node* n = f.get(key);
    if (n == nullptr) fail(f.line(), f.what() + " needs the key " + std::string(key));
    return *n;
  }

  std::string raw_string(const toml::node& n, std::string_view key) {
    const auto* s = n.as_string();
    if (s == nullptr) fail(n, std::string(key) + " must be a text in quotes");
    return s->get();
  }

  // A text as code page 437 bytes, with unmapped characters reported on
  // their own line.
  std::string code_page_text(const toml::node& n, std::string_view key) {
    return converted_text(n, raw_string(n, key));
  }
  // `utf8` as code page 437 bytes; `n` is the value it came from.
  std::string converted_text(const toml::node& n, const std::string& utf8) {
    auto converted = to_code_page(utf8, label_, content_line(n), options_.replaced_characters);
    if (!converted) throw SourceError(converted.error().message);
    return *converted;
  }

  // A one-line text of at most `width` characters. Line breaks and tabs are
  // looked for in the source's own characters: the code page's pictures ◙,
  // ♪ and ○ share their bytes.
  std::string line_text(Fields& f, std::string_view key, std::size_t width, bool is_required) {
    const toml::node* n = is_required ? &required(f, key) : f.get(key);
    if (n == nullptr) return {};
    const std::string utf8 = raw_string(*n, key);
    if (utf8.find_first_of("\r\n\t") != std::string::npos) fail(*n, std::string(key) + " must be one line");
    std::string text = converted_text(*n, utf8);
    if (text.size() > width) {
      fail(*n, std::string(key) + " has " + std::to_string(text.size()) + " characters; at most " +
                   std::to_string(width) + " fit");
    }
    return text;
  }

  // A question-markup text: line breaks join into one blank. The join looks
  // at the source's own line breaks and tabs, as line_text does, so it is
  // done before the conversion; the text is first converted as it stands,
  // so that a character the code page lacks is reported on its own line.
  std::string markup_text(const toml::node& n, std::string_view key) {
    const std::string utf8 = raw_string(n, key);
    converted_text(n, utf8);
    std::vector<std::string> noted_already;
    auto joined = to_code_page(join_source_lines(utf8), label_, 0, &noted_already);
    if (!joined) throw SourceError(joined.error().message);
    std::string text = std::move(*joined);
    // Trailing blanks are the record's padding anyway.
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  std::int64_t integer(const toml::node& n, std::string_view key, std::int64_t lo, std::int64_t hi) {
    const auto* i = n.as_integer();
    if (i == nullptr) fail(n, std::string(key) + " must be a whole number");
    std::int64_t v = i->get();
    if (v < lo || v > hi) {
      fail(n, std::string(key) + " must be from " + std::to_string(lo) + " to " + std::to_string(hi) +
                  ", not " + std::to_string(v));
    }
    return v;
  }

  std::optional<std::int64_t> optional_integer(Fields& f, std::string_view key, std::int64_t lo,
                                               std::int64_t hi) {
    const toml::node* n = f.get(key);
    if (n == nullptr) return std::nullopt;
    return integer(*n, key, lo, hi);
  }

  bool boolean(const toml::node& n, std::string_view key) {
    const auto* b = n.as_boolean();
    if (b == nullptr) fail(n, std::string(key) + " must be true or false");
    return b->get();
  }

  bool optional_boolean(Fields& f, std::string_view key, bool fallback) {
    const toml::node* n = f.get(key);
    return n == nullptr ? fallback : boolean(*n, key);
  }

  const toml::table& table(const toml::node& n, std::string_view key) {
    const auto* t = n.as_table();
    if (t == nullptr) fail(n, std::string(key) + " must be a table");
    return *t;
  }

  // An array of tables ([[question]]), or nothing.
  std::vector<const toml::table*> tables(const toml::table& root, std::string_view key) {
    std::vector<const toml::table*> out;
    const toml::node* n = root.get(key);
    if (n == nullptr) return out;
    const auto* arr = n->as_array();
    if (arr == nullptr)
      fail(*n, std::string(key) + " must be written as [[" + std::string(key) + "]] tables");
    for (const auto& item : *arr) {
      const auto* t = item.as_table();
      if (t == nullptr) fail(item, "every " + std::string(key) + " must be a table");
      out.push_back(t);
    }
    return out;
  }

  std::filesystem::path side_file(const toml::node& n, std::string_view key) {
    std::filesystem::path p(raw_string(n, key));
    return p.is_absolute() ? p : base_dir_ / p;
  }

  const std::string& label() const { return label_; }

  // The line of a string's first character: a multi-line string that opens
  // with a line break starts on the next line.
  int content_line(const toml::node& n) const {
    int line = static_cast<int>(n.source().begin.line);
    std::size_t col = n.source().begin.column;
    std::size_t at = 0;
    for (int l = 1; l < line && at != std::string_view::npos; ++l) {
      at = source_.find('\n', at);
      if (at != std::string_view::npos) ++at;
    }
    if (at == std::string_view::npos) return line;
    at += col > 0 ? col - 1 : 0;
    std::string_view rest = source_.substr(std::min(at, source_.size()));
    if ((rest.starts_with("\"\"\"") || rest.starts_with("'''")) &&
        (rest.substr(3).starts_with("\n") || rest.substr(3).starts_with("\r\n"))) {
      return line + 1;
    }
    return line;
  }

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
  std::string label_;
  std::filesystem::path base_dir_;
  const BuildOptions& options_;
};

void Fields::finish() const {
  for (auto&& [key, value] : table_) {
    if (!seen_.contains(std::string(key.str()))) {
      reader_.fail(static_cast<int>(key.source().begin.line),
                   "unknown key " + std::string(key.str()) + " in " + what_ + did_you_mean(key.str()));
    }
  }
}

std::string Fields::did_you_mean(std::string_view key) const {
  auto near = nearest_word(key, std::vector<std::string>(seen_.begin(), seen_.end()));
  return near ? " (did you mean " + *near + "?)" : "";
}

quiz::QuizModel Reader::read() {
  toml::table root;
  try {
    root = toml::parse(source_, label_);
  } catch (const toml::parse_error& e) {
    fail(static_cast<int>(e.source().begin.line),
         "not valid TOML: " + std::string(e.description()) + escape_hint(e.description()));
  }
  Fields top(*this, root, "the quiz");
  quiz::QuizModel model;
  auto& h = model.header;

  h.title = line_text(top, "title", 18, true);
  h.course_title = line_text(top, "course", 18, true);
  std::string password = line_text(top, "password", 8, false);
  auto scrambled = quiz::scramble_password(password, options_.keys);
  if (!scrambled) fail(top.line(), scrambled.error().message);
  h.password_field = *scrambled;

  const toml::node* large_node = top.get("large");
  model.large = options_.force_large || (large_node != nullptr && boolean(*large_node, "large"));

  if (const toml::node* n = top.get("instructions")) {
    h.graded_instructions = markup_text(*n, "instructions");
    if (h.graded_instructions.size() > 350) {
      fail(*n, "instructions has " + std::to_string(h.graded_instructions.size()) +
                   " characters; at most 350 fit");
    }
  }
  if (const toml::node* n = top.get("survey_instructions")) {
    h.survey_instructions = markup_text(*n, "survey_instructions");
    if (h.survey_instructions.size() > 350) {
      fail(*n, "survey_instructions has " + std::to_string(h.survey_instructions.size()) +
                   " characters; at most 350 fit");
    }
    // Only the large record format has room for them.
    if (!trim_blanks(h.survey_instructions).empty()) {
      if (large_node != nullptr && !model.large) {
        fail(*n, "survey_instructions need the large record format, but large = false");
      }
      model.large = true;
    }
  }

  h.settings.calculator_off = !optional_boolean(top, "calculator", true);
  h.settings.unused_bit5 = optional_boolean(top, "reserved_flag", false);
  read_options(root, model);
  top.get("options");
  read_page_layout(root, model);
  top.get("page_layout");

  read_questions(root, model);
  top.get("question");
  // The large format when a question needs it; an explicit large = false
  // then is a mistake worth reporting.
  for (std::size_t i = 0; i < model.questions.size(); ++i) {
    if (model.questions[i].text.size() > 408 && !model.large) {
      if (large_node != nullptr) {
        fail(*large_node, "question " + std::to_string(i + 1) +
                              " has more than 408 characters and needs the large record format");
      }
      model.large = true;
    }
  }

  auto survey = optional_integer(top, "survey_count", 0, 255);
  if (survey) {
    h.survey_count = static_cast<std::uint8_t>(*survey);
  } else {
    std::size_t s = 0;
    while (s < model.questions.size() && model.questions[s].answer_code == 'Z') ++s;
    if (s > 255) fail(top.line(), "more than 255 survey questions at the start of the quiz");
    h.survey_count = static_cast<std::uint8_t>(s);
  }

  read_access_numbers(root, model);
  top.get("access_numbers");
  read_documents(root, model);
  top.get("document");
  read_graphics(root, model);
  top.get("graphic");
  top.finish();
  h.options = quiz::quiz_options(h.settings, h.time_limit);
  return model;
}

void Reader::read_options(const toml::table& root, quiz::QuizModel& model) {
  auto& s = model.header.settings;
  const toml::node* n = root.get("options");
  // An option the source leaves out is NO (or 0) and fixed.
  s.fixed.fill(true);
  if (n == nullptr) return;
  Fields f(*this, table(*n, "options"), "[options]");
  for (int k = 1; k <= 12; ++k) {
    const char* key = kOptionKeys[k - 1];
    const toml::node* o = f.get(key);
    if (o == nullptr) continue;
    const toml::node* value = o;
    bool fixed = true;
    if (const auto* t = o->as_table()) {
      Fields of(*this, *t, std::string("option ") + key);
      value = &required(of, "value");
      if (const toml::node* fx = of.get("fixed")) fixed = boolean(*fx, "fixed");
      of.finish();
    }
    s.fixed[static_cast<std::size_t>(k - 1)] = fixed;
    if (k <= 9) {
      s.yes[static_cast<std::size_t>(k - 1)] = boolean(*value, key);
    } else {
      auto v = static_cast<std::int16_t>(integer(*value, key, 0, 999));
      if (k == 10) s.question_seconds = v;
      if (k == 11) model.header.time_limit = v;
      if (k == 12) s.graded_limit = v;
    }
  }
  f.finish();
}

void Reader::read_page_layout(const toml::table& root, quiz::QuizModel& model) {
  const toml::node* n = root.get("page_layout");
  if (n == nullptr) return;
  Fields f(*this, table(*n, "page_layout"), "page_layout");
  int top = static_cast<int>(optional_integer(f, "top", 0, 3).value_or(0));
  int lines = static_cast<int>(optional_integer(f, "lines", 51, 66).value_or(51));
  int bottom = static_cast<int>(optional_integer(f, "bottom", 0, 3).value_or(0));
  model.header.settings.page_layout_fixed = optional_boolean(f, "fixed", false);
  f.finish();
  model.header.page_layout = static_cast<std::uint8_t>((lines - 51) | (top << 4) | (bottom << 6));
}

void Reader::read_questions(const toml::table& root, quiz::QuizModel& model) {
  auto list = tables(root, "question");
  if (list.empty()) fail(static_cast<int>(root.source().begin.line), "the quiz has no [[question]]");
  if (list.size() > quiz::kMaxQuestions) {
    fail(*list[quiz::kMaxQuestions], "a quiz holds at most 350 questions");
  }
  bool any_matching = false;
  std::vector<std::optional<std::int64_t>> byte6(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string what = "question " + std::to_string(i + 1);
    Fields f(*this, *list[i], what);
    quiz::QuestionRecord q;
    const toml::node& text_node = required(f, "text");
    q.text = markup_text(text_node, "text");
    if (q.text.size() > 880) {
      fail(text_node, what + " has " + std::to_string(q.text.size()) + " characters; at most 880 fit");
    }

    if (const toml::node* s = f.get("shuffle")) {
      if (s->is_string()) {
        std::string letter = code_page_text(*s, "shuffle");
        if (letter.size() != 1) fail(*s, "shuffle must be a number from 0 to 20 or one character");
        q.shuffle_limit = static_cast<std::uint8_t>(letter[0]);
      } else {
        q.shuffle_limit = static_cast<std::uint8_t>('@' + integer(*s, "shuffle", 0, 20));
      }
    } else {
      q.shuffle_limit = 'T';  // every answer may move
    }

    const toml::node* key_node = f.get("key");
    char key = 0;
    if (key_node != nullptr) {
      std::string k = upper_case(raw_string(*key_node, "key"));
      if (k.size() != 1 || !((k[0] >= 'A' && k[0] <= 'T') || k[0] == 'Z')) {
        fail(*key_node, what + ": key must be one letter from A to T, or Z for a survey question");
      }
      key = k[0];
    }
    QuestionFacts facts = question_facts(q.text, key != 0 ? key : 'A', q.shuffle_limit);
    if (key == 0) {
      // A matching question is graded by its pairs; its key only has to be proper.
      if (!facts.matching) fail(f.line(), what + " needs the key (the letter of the correct answer, or Z)");
      key = 'A';
    }
    if (key != 'Z' && !facts.matching) {
      int position = key - 'A' + 1;
      if (facts.answer_count == 0) {
        fail(key_node ? *key_node : *list[i], what + ": key " + std::string(1, key) +
                                                  " names no answer; the text has no answer list (A) ...)");
      }
      if (position > facts.answer_count) {
        fail(*key_node, what + ": key " + std::string(1, key) + " names no answer; the text has " +
                            std::to_string(facts.answer_count) + " answer" +
                            (facts.answer_count == 1 ? "" : "s"));
      }
    }
    q.answer_code = key;
    q.code_field = quiz::scramble_answer_code(key, options_.keys);

    int matching = derived_matching_count(facts);
    if (auto given = optional_integer(f, "matching", 0, 255)) matching = static_cast<int>(*given);
    q.matching_count = static_cast<std::uint8_t>(matching);
    any_matching = any_matching || q.is_matching();

    if (auto b = optional_integer(f, "byte0", 0, 255)) q.unused0 = static_cast<std::uint8_t>(*b);
    if (auto b = optional_integer(f, "byte4", 0, 255)) q.unused4 = static_cast<std::uint8_t>(*b);
    byte6[i] = optional_integer(f, "byte6", 0, 255);
    f.finish();
    model.questions.push_back(std::move(q));
  }
  // Byte 6 of the first record tells the grading that matching questions exist.
  for (std::size_t i = 0; i < list.size(); ++i) {
    char fallback = (i == 0 && any_matching) ? 'X' : ' ';
    model.questions[i].matching_flag = byte6[i] ? static_cast<char>(*byte6[i]) : fallback;
  }
}

void Reader::read_access_numbers(const toml::table& root, quiz::QuizModel& model) {
  const toml::node* n = root.get("access_numbers");
  if (n == nullptr) return;
  const auto* arr = n->as_array();
  if (arr == nullptr) fail(*n, "access_numbers must be a list of numbers, e.g. [1001, 1002]");
  if (arr->size() > quiz::kMaxAccessNumbers) fail(*n, "a quiz holds at most 999 access numbers");
  std::set<std::int64_t> seen;
  for (const auto& item : *arr) {
    // A used number is written negative, as the file stores it.
    std::int64_t v = integer(item, "an access number", -999999999, 999999999);
    if (v == 0) fail(item, "0 is not an access number (they are 1 to 999999999)");
    if (!seen.insert(v < 0 ? -v : v).second)
      fail(item, "the access number " + std::to_string(v < 0 ? -v : v) + " is listed twice");
    model.access_numbers.push_back(static_cast<std::int32_t>(v));
  }
}

bool is_png(std::string_view bytes) { return bytes.starts_with("\x89PNG\r\n\x1A\n"); }

// The picture named by `file`: a PNG is fitted, dithered and gives the
// half-height image too (true); a PBM gives only the full image (false).
bool Reader::picture_file(const toml::node& n, quiz::Graphic& g) {
  auto path = side_file(n, "file");
  auto bytes = read_host_file(path);
  if (!bytes) fail(n, "cannot read the picture " + path.string());
  if (is_png(*bytes)) {
    auto picture = read_png(*bytes);
    if (!picture) fail(n, path.string() + ": " + picture.error().message);
    GraphicImages images = png_graphic_images(*picture);
    g.full_image = std::move(images.full);
    g.half_image = std::move(images.half);
    return true;
  }
  auto bitmap = read_pbm(*bytes);
  if (!bitmap) fail(n, path.string() + ": " + bitmap.error().message);
  auto image = graphic_image(*bitmap);
  if (!image) fail(n, path.string() + ": " + image.error().message);
  g.full_image = std::move(*image);
  return false;
}

// The PNG named by `half_file`: the picture for low-resolution screens.
void Reader::half_picture_file(const toml::node& n, quiz::Graphic& g) {
  auto path = side_file(n, "half_file");
  auto bytes = read_host_file(path);
  if (!bytes) fail(n, "cannot read the picture " + path.string());
  if (!is_png(*bytes)) fail(n, path.string() + ": half_file must be a PNG picture");
  auto picture = read_png(*bytes);
  if (!picture) fail(n, path.string() + ": " + picture.error().message);
  g.half_image = png_half_image(*picture);
}

std::string Reader::hex_image(const toml::node& n, std::string_view key, std::size_t bytes) {
  std::string text = raw_string(n, key);
  std::string out;
  out.reserve(bytes);
  int pending = -1;
  for (char c : text) {
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      v = c - 'A' + 10;
    else if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
      continue;
    else
      fail(n, std::string(key) + " holds a character that is not a hex digit");
    if (pending < 0) {
      pending = v;
    } else {
      out += static_cast<char>(pending * 16 + v);
      pending = -1;
    }
  }
  if (pending >= 0 || out.size() != bytes) {
    fail(n, std::string(key) + " must hold " + std::to_string(bytes) + " bytes as hex digits");
  }
  return out;
}

void Reader::read_documents(const toml::table& root, quiz::QuizModel& model) {
  auto list = tables(root, "document");
  if (list.size() > quiz::kMaxDocuments)
    fail(*list[quiz::kMaxDocuments], "a quiz holds at most 19 documents");
  std::set<std::string> names;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Fields f(*this, *list[i], "document " + std::to_string(i + 1));
    quiz::Document d;
    const toml::node& name_node = required(f, "name");
    d.name = upper_case(line_text(f, "name", 12, true));
    // Questions link a document as [NAME.TXT] or [NAME.DOC], with 1 to 8
    // characters before the point.
    std::size_t dot = d.name.rfind('.');
    if (dot == std::string::npos || dot < 1 || dot > 8 ||
        (d.name.substr(dot) != ".TXT" && d.name.substr(dot) != ".DOC")) {
      fail(name_node,
           "a document name is 1 to 8 characters and .TXT or .DOC (as in [NAME.TXT]), not " + d.name);
    }
    if (!names.insert(d.name).second) fail(name_node, "the document " + d.name + " is listed twice");

    bool wrap = optional_boolean(f, "wrap", true);
    const toml::node* file_node = f.get("file");
    const toml::node* text_node = f.get("text");
    if ((file_node == nullptr) == (text_node == nullptr)) {
      fail(f.line(), "document " + d.name + " needs either file (a text file) or text, not both");
    }
    if (file_node != nullptr) {
      auto path = side_file(*file_node, "file");
      auto bytes = read_host_file(path);
      if (!bytes) fail(*file_node, "cannot read the document file " + path.string());
      auto lines = document_lines(*bytes, wrap, path.string(), 1, options_.replaced_characters);
      if (!lines) throw SourceError(lines.error().message);
      d.lines = std::move(*lines);
    } else {
      std::string utf8 = raw_string(*text_node, "text");
      auto lines = document_lines(utf8, wrap, label_, content_line(*text_node), options_.replaced_characters);
      if (!lines) throw SourceError(lines.error().message);
      d.lines = std::move(*lines);
    }
    if (d.lines.size() > 30000) fail(f.line(), "document " + d.name + " has more than 30000 lines");
    auto flag = optional_integer(f, "return", 0, 9).value_or(1);
    d.return_flag = static_cast<char>('0' + flag);
    d.reserved = static_cast<std::int16_t>(optional_integer(f, "reserved", -32768, 32767).value_or(0));
    f.finish();
    model.documents.push_back(std::move(d));
  }
}

void Reader::read_graphics(const toml::table& root, quiz::QuizModel& model) {
  auto list = tables(root, "graphic");
  if (list.size() > quiz::kMaxGraphics) fail(*list[quiz::kMaxGraphics], "a quiz holds at most 40 graphics");
  std::set<std::string> names;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Fields f(*this, *list[i], "graphic " + std::to_string(i + 1));
    quiz::Graphic g;
    const toml::node& name_node = required(f, "name");
    std::string name = upper_case(line_text(f, "name", 12, true));
    if (name.size() > 4 && name.ends_with(".BMP")) name.resize(name.size() - 4);
    if (name.empty() || name.size() > 8 || name.find_first_of(" .") != std::string::npos) {
      fail(name_node,
           "a graphic name is 1 to 8 characters without blanks or extension (linked as [NAME.BMP])");
    }
    if (!names.insert(name).second) fail(name_node, "the graphic " + name + " is listed twice");
    g.name = name;

    const toml::node* file_node = f.get("file");
    const toml::node* image_node = f.get("image");
    if ((file_node == nullptr) == (image_node == nullptr)) {
      fail(f.line(), "graphic " + name + " needs either file (a PNG or PBM picture) or image, not both");
    }
    bool half_made = false;
    if (file_node != nullptr) {
      half_made = picture_file(*file_node, g);
    } else {
      g.full_image = hex_image(*image_node, "image", kGraphicBytes);
    }
    const toml::node* half = f.get("half_image");
    const toml::node* half_file = f.get("half_file");
    if (half != nullptr && half_file != nullptr)
      fail(*half_file, "graphic " + name + " takes half_file or half_image, not both");
    if (half != nullptr) {
      g.half_image = hex_image(*half, "half_image", kHalfGraphicBytes);
    } else if (half_file != nullptr) {
      half_picture_file(*half_file, g);
    } else if (!half_made) {
      g.half_image = half_height_image(g.full_image);
    }
    f.finish();
    model.graphics.push_back(std::move(g));
  }
}

}  // namespace

std::string join_source_lines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n' || c == '\r') {
      while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
      while (i + 1 < text.size() &&
             (text[i + 1] == ' ' || text[i + 1] == '\t' || text[i + 1] == '\n' || text[i + 1] == '\r')) {
        ++i;
      }
      out += ' ';
    } else {
      out += c == '\t' ? ' ' : c;
    }
  }
  return out;
}

platform::Result<quiz::QuizModel> parse_quiz_source(std::string_view toml_text, std::string_view label,
                                                    const std::filesystem::path& base_dir,
                                                    const BuildOptions& options) {
  try {
    return Reader(toml_text, label, base_dir, options).read();
  } catch (const SourceError& e) {
    return Error{ErrorCode::bad_record, e.what()};
  }
}

platform::Result<quiz::QuizModel> read_quiz_source(const std::filesystem::path& source_file,
                                                   const BuildOptions& options) {
  auto bytes = read_host_file(source_file);
  if (!bytes) return Error{ErrorCode::not_found, source_file.string() + ": cannot read the source file"};
  return parse_quiz_source(*bytes, source_file.string(), source_file.parent_path(), options);
}

}  // namespace velmar::tools
