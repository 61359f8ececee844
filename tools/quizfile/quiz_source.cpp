/*
 * Turns the TOML source of a quiz into the model. Reader::read parses the text, takes the
 * top-level keys in turn and hands the larger sections to their own methods, which all fill the
 * same model. A mistake anywhere leaves through fail as a SourceError, and parse_quiz_source turns
 * that into an error result, so callers get either a complete model or one message. Some steps
 * rest on earlier ones: the survey count and the record format depend on the questions, and the
 * packed options on the settings.
 */
#include "quizfile/quiz_source.h"

#include <set>

#include "platform/codepage/ascii.h"
#include "quiz_files/access_numbers.h"
#include "quiz_files/quiz_header.h"
#include "quiz_files/scramble.h"
#include "quizfile/quiz_model_io.h"
#include "quizfile/source_reader.h"

// The quiz's own keys, its options, page layout and access numbers, and the
// reader's edge; the questions, documents and graphics have files of their
// own (source_questions.cpp, source_documents.cpp, source_graphics.cpp).

namespace velmar::tools {

namespace source_reading {

using platform::trim_blanks;

namespace {

// For a TOML error about a backslash in a basic string: the literal string
// that keeps backslashes as they are (matching questions need them).
std::string escape_hint(std::string_view description) {
  // The hint is chosen by words in the parser's message, as the exception carries only a
  // description and a position. If the library words it differently, the hint is lost but the
  // error is still reported.
  if (description.find("escape") == std::string_view::npos &&
      description.find("backslash") == std::string_view::npos &&
      description.find("unicode scalar") == std::string_view::npos) {
    return "";
  }
  return "; a backslash in a \"...\" or \"\"\"...\"\"\" string starts an escape: write the text as a literal "
         "string in '...' or '''...''' to keep its backslashes as they are (as matching questions need)";
}

}  // namespace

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
  // Only the scrambled form enters the model; the plain password stays in this local.
  auto scrambled = quiz::scramble_password(password, options_.keys);
  if (!scrambled) fail(top.line(), scrambled.error().message);
  h.password_field = *scrambled;

  // The node is kept because a missing key and large = false mean different things below: a
  // missing key lets long content switch the format on, an explicit false makes it an error.
  // force_large overrides both.
  const toml::node* large_node = top.get("large");
  model.large = options_.force_large || (large_node != nullptr && boolean(*large_node, "large"));

  if (const toml::node* n = top.get("instructions")) {
    h.graded_instructions = markup_text(*n, "instructions");
    // The limit is checked on the converted text, not on the characters as typed in the source.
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

  // The file stores the opposite of the key: calculator = true, or no key at all, leaves
  // calculator_off false.
  h.settings.calculator_off = !optional_boolean(top, "calculator", true);
  h.settings.unused_bit5 = optional_boolean(top, "reserved_flag", false);
  read_options(root, model);
  // The result is dropped on purpose. read_options looked the table up through root, so `top` has
  // not seen the key yet, and this call accounts for it before top.finish(). The bare calls after
  // the other sections do the same.
  top.get("options");
  read_page_layout(root, model);
  top.get("page_layout");

  read_questions(root, model);
  top.get("question");
  // The large format when a question needs it; an explicit large = false
  // then is a mistake worth reporting.
  for (std::size_t i = 0; i < model.questions.size(); ++i) {
    // A text of 408 characters still fits the small format; one of 409 switches the whole quiz to
    // large. Once switched, the later questions pass this test.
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
    // Only the unbroken run at the start counts: answer codes Z, Z, B, Z give 2. An explicit
    // survey_count, even 0, is taken instead of this count.
    std::size_t s = 0;
    while (s < model.questions.size() && model.questions[s].answer_code == 'Z') ++s;
    // The header field has 8 bits, so 256 would be stored as 0.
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
  // Must stay after read_options and read_page_layout, since it packs the settings and the time
  // limit they fill in.
  h.options = quiz::quiz_options(h.settings, h.time_limit);
  return model;
}

void Reader::read_options(const toml::table& root, quiz::QuizModel& model) {
  auto& s = model.header.settings;
  const toml::node* n = root.get("options");
  // An option the source leaves out is NO (or 0) and fixed.
  s.fixed.fill(true);
  // The fill above has to come before this return, so that a quiz without [options] also gets
  // every option fixed.
  if (n == nullptr) return;
  Fields f(*this, table(*n, "options"), "[options]");
  for (int k = 1; k <= 12; ++k) {
    const char* key = kOptionKeys[k - 1];
    const toml::node* o = f.get(key);
    if (o == nullptr) continue;
    // An option is either a plain value or a table such as { value = true, fixed = false }. A
    // plain value, or a table without "fixed", leaves the option fixed.
    const toml::node* value = o;
    bool fixed = true;
    if (const auto* t = o->as_table()) {
      Fields of(*this, *t, std::string("option ") + key);
      value = &required(of, "value");
      if (const toml::node* fx = of.get("fixed")) fixed = boolean(*fx, "fixed");
      of.finish();
    }
    s.fixed[static_cast<std::size_t>(k - 1)] = fixed;
    // Options 1 to 9 are yes/no and 10 to 12 are numbers from 0 to 999, which fit the 16-bit
    // fields. Number 11 goes to the header itself, not to the settings.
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
    // The set holds numbers without their sign, so 1001 and -1001 count as the same number listed
    // twice.
    if (!seen.insert(v < 0 ? -v : v).second)
      fail(item, "the access number " + std::to_string(v < 0 ? -v : v) + " is listed twice");
    model.access_numbers.push_back(static_cast<std::int32_t>(v));
  }
}

}  // namespace source_reading

using platform::Error;
using platform::ErrorCode;
using source_reading::Reader;
using source_reading::SourceError;

// Makes one line of a text wrapped over several source lines: each break, with the blanks around
// it, becomes a single space, so "one  \n   two" gives "one two". Runs of spaces inside a line are
// kept, and a break at the very start or end still leaves one space.
std::string join_source_lines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n' || c == '\r') {
      while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
      // Swallows the next line's indent and any further breaks, so \r\n or a row of empty lines
      // adds one space and not several.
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
  // Reader reports mistakes by throwing; this is where SourceError stops, and its text becomes the
  // message of the result.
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
  // The source's own folder is passed as the base folder, not the current directory of the
  // process.
  return parse_quiz_source(*bytes, source_file.string(), source_file.parent_path(), options);
}

}  // namespace velmar::tools
