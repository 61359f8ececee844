#include "quizfile/import_questions.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "platform/codepage/cp437.h"
#include "quiz_files/graphics.h"
#include "quiz_files/quiz_layout.h"
#include "quizfile/question_facts.h"
#include "quizfile/source_text.h"

namespace velmar::tools {

namespace {

// A TOML string: literal when it can be, else basic with escapes.
std::string toml_string(std::string_view s) {
  bool literal = s.find('\'') == std::string_view::npos;
  for (unsigned char c : s) literal = literal && c >= 0x20 && c != 0x7F;
  if (literal) return "'" + std::string(s) + "'";
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      out += ' ';
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// One line for the question markup: line breaks, tabs and other control
// characters become blanks.
std::string flat(std::string_view s) {
  std::string out;
  for (unsigned char c : s) out += (c < 0x20 || c == 0x7F) ? ' ' : static_cast<char>(c);
  std::size_t b = out.find_first_not_of(' ');
  std::size_t e = out.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : out.substr(b, e - b + 1);
}

// `s` without the bytes that are not UTF-8 (a file name may hold any).
std::string utf8_only(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t length = 1;
    if (platform::cp437::decode_utf8(s, i, length)) out += s.substr(i, length);
    i += length;
  }
  return out;
}

// The quiz title from the file's name: its first 18 characters as the quiz
// will hold them (a letter the code page lacks may become two, œ as oe).
std::string quiz_title(std::string_view name) {
  std::vector<std::string> replaced;
  auto code_page = to_code_page(utf8_only(flat(name)), "", 0, &replaced);
  std::string title = code_page ? code_page->substr(0, 18) : std::string();
  while (!title.empty() && title.back() == ' ') title.pop_back();
  std::string out;
  platform::cp437::append_text_utf8(out, title);
  return out;
}

char letter(std::size_t i) { return static_cast<char>('A' + i); }

// The question markup of one question, or "" with a warning when it cannot
// be written so that the quiz reads it back as meant.
std::string markup(const ImportedQuestion& q, std::vector<std::string>& warnings, std::string_view label) {
  std::vector<std::string> parts;
  std::string texts = flat(q.stem);
  if (q.kind == ImportedKind::matching) {
    for (const auto& [left, right] : q.pairs) parts.push_back(flat(left) + " \\ " + flat(right));
  } else {
    for (const auto& a : q.answers) parts.push_back(flat(a));
  }
  for (const auto& p : parts) texts += " " + p;
  auto skip = [&](const std::string& why) {
    warnings.push_back(std::string(label) + ":" + std::to_string(q.line) + ": question skipped: " + why);
    return std::string();
  };
  const std::size_t shown = q.kind == ImportedKind::fill_in ? 1 : parts.size();
  if (shown > 20)
    return skip("it has " + std::to_string(shown) + " answers; a quiz question takes at most 20");
  if (parts.empty()) return skip("it has no answers");
  // Marks of the question markup that a text cannot hold without changing
  // what the question is.
  if (q.kind != ImportedKind::matching && texts.find('\\') != std::string::npos)
    return skip("a backslash in its texts would make it a matching question");
  if (texts.find("::") != std::string::npos) return skip("'::' in its texts would end the question there");
  if (texts.find("FITB") != std::string::npos)
    return skip("'FITB' in its texts would start the fill-in answers");
  // An answer label is any character before ")", so texts holding ")" use
  // the "}" delimiter instead.
  const bool braces = texts.find(')') != std::string::npos;
  if (braces && texts.find('}') != std::string::npos)
    return skip("its texts hold both ')' and '}', and one of them must mark the answers");
  const char close = braces ? '}' : ')';
  std::string out = flat(q.stem);
  for (std::size_t i = 0; i < shown; ++i) out += std::string(" ") + letter(i) + close + " " + parts[i];
  if (q.kind == ImportedKind::fill_in && parts.size() > 1) {
    out += " FITB ";
    for (std::size_t i = 1; i < parts.size(); ++i) out += (i > 1 ? "*" : "") + parts[i];
  }
  // Other marks can hide answers, such as a "[" that is not closed before
  // them: the quiz, reading the text as build will store it, must find the
  // answers as written.
  std::vector<std::string> replaced;
  const auto stored = to_code_page(out, "", 0, &replaced);
  const std::size_t width = static_cast<std::size_t>(quiz::record_format(true).text_width);
  if (stored && stored->size() > width)
    return skip("its text has " + std::to_string(stored->size()) + " characters; a question holds at most " +
                std::to_string(width));
  const QuestionFacts facts = question_facts(stored ? *stored : out, 'A', 'T');
  if (facts.answer_count != static_cast<int>(shown) || facts.matching != (q.kind == ImportedKind::matching))
    return skip("the quiz would find " + std::to_string(facts.answer_count) +
                (facts.answer_count == 1 ? " answer" : " answers") + " in its text, not " +
                std::to_string(shown));
  return out;
}

const ImportedPicture* picture_named(const ImportResult& imported, std::string_view name) {
  for (const auto& p : imported.pictures)
    if (p.name == name) return &p;
  return nullptr;
}

// The picture the question links, or nullptr when it has none or a quiz
// holds as many pictures as it can already (with a warning).
const ImportedPicture* shown_picture(const ImportResult& imported, const ImportedQuestion& q,
                                     const std::vector<const ImportedPicture*>& linked,
                                     std::vector<std::string>& warnings, std::string_view label) {
  const ImportedPicture* picture = q.picture.empty() ? nullptr : picture_named(imported, q.picture);
  if (picture == nullptr) return nullptr;
  for (const ImportedPicture* p : linked)
    if (p == picture) return picture;
  if (linked.size() < static_cast<std::size_t>(quiz::kMaxGraphics)) return picture;
  warnings.push_back(std::string(label) + ":" + std::to_string(q.line) + ": the picture " +
                     picture->file_name + " left out: a quiz holds at most " +
                     std::to_string(quiz::kMaxGraphics) + " pictures");
  return nullptr;
}

void add_picture(std::vector<const ImportedPicture*>& linked, std::string_view name,
                 const ImportResult& imported) {
  const ImportedPicture* picture = picture_named(imported, name);
  if (std::find(linked.begin(), linked.end(), picture) == linked.end()) linked.push_back(picture);
}

}  // namespace

ImportedSource imported_source(const ImportResult& imported, std::string_view label, std::string_view title,
                               std::vector<std::string>& warnings) {
  std::ostringstream out;
  int questions = 0;
  out << "# Imported from " << utf8_only(flat(std::filesystem::path(label).filename().string()))
      << " by velmar-quizfile import.\n";
  out << "title = " << toml_string(quiz_title(title)) << "\n";
  out << "course = 'Imported'\n";
  std::vector<const ImportedPicture*> pictures;  // those the questions link, in order
  for (const auto& bank_question : imported.questions) {
    if (questions == quiz::kMaxQuestions) {
      warnings.push_back(std::string(label) + ":" + std::to_string(bank_question.line) +
                         ": this question and the ones after it skipped: a quiz holds at most " +
                         std::to_string(quiz::kMaxQuestions) + " questions");
      break;
    }
    // A picture is linked from the start of the text, where the link
    // counts in the text's length.
    const ImportedQuestion* linked = &bank_question;
    ImportedQuestion with_link;
    if (const ImportedPicture* picture = shown_picture(imported, bank_question, pictures, warnings, label)) {
      with_link = bank_question;
      with_link.stem = "[" + picture->name + ".BMP] " + with_link.stem;
      linked = &with_link;
    }
    const ImportedQuestion& q = *linked;
    std::string text = markup(q, warnings, label);
    if (text.empty()) continue;
    ++questions;
    if (linked == &with_link) add_picture(pictures, q.picture, imported);
    out << "\n";
    if (!q.title.empty()) out << "# " << flat(q.title) << "\n";
    out << "[[question]]\n";
    if (q.kind != ImportedKind::matching)
      out << "key = '" << letter(static_cast<std::size_t>(q.kind == ImportedKind::choice ? q.key : 0))
          << "'\n";
    if (q.fixed_order && q.kind == ImportedKind::choice) out << "shuffle = 0\n";
    out << "text = " << toml_string(text) << "\n";
  }
  ImportedSource source{{}, questions, {}};
  for (const ImportedPicture* p : pictures) {
    out << "\n[[graphic]]\nname = '" << p->name << "'\nfile = " << toml_string(p->file_name) << "\n";
    source.pictures.push_back(*p);
  }
  source.text = out.str();
  return source;
}

}  // namespace velmar::tools
