#include "quizfile/show_source.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <set>
#include <sstream>

#include "platform/codepage/cp437.h"
#include "quiz_files/quiz_bytes.h"
#include "quiz_files/scramble.h"
#include "quizfile/bitmap.h"
#include "quizfile/png_picture.h"
#include "quizfile/question_facts.h"
#include "quizfile/quiz_source.h"

namespace velmar::tools {

namespace {

std::string rtrim(std::string_view s) {
  std::size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

// Code page 437 text as UTF-8. Byte 0 stays a NUL character (the glyph
// table shows it as a blank, which would not come back as 0).
std::string utf8_text(std::string_view cp437) {
  // A NUL stays a NUL (code page 437 shows it as a blank).
  std::string out;
  out.reserve(cp437.size() + cp437.size() / 4);
  for (std::size_t start = 0; start <= cp437.size();) {
    const std::size_t nul = std::min(cp437.find('\0', start), cp437.size());
    platform::cp437::append_text_utf8(out, cp437.substr(start, nul - start));
    if (nul == cp437.size()) break;
    out += '\0';
    start = nul + 1;
  }
  return out;
}

bool has_control(std::string_view s, bool allow_line_breaks = false) {
  for (unsigned char c : s) {
    if (allow_line_breaks && c == '\n') continue;
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

// A basic string with every character TOML needs escaped.
std::string basic_string(std::string_view s, bool multiline) {
  std::string out = multiline ? "\"\"\"\n" : "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += multiline ? "\n" : "\\n"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04X", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += multiline ? "\"\"\"" : "\"";
  return out;
}

// A one-line text: a literal string when it can be one.
std::string line_string(std::string_view utf8) {
  if (utf8.find('\'') == std::string_view::npos && !has_control(utf8)) return "'" + std::string(utf8) + "'";
  return basic_string(utf8, false);
}

// A markup text (question, instructions). Long texts are spread over lines
// at single blanks; the build joins each line break back into one blank.
std::string markup_string(std::string_view cp437) {
  std::string text = rtrim(cp437);
  std::string utf8 = utf8_text(text);
  if (text.size() <= 60 || has_control(utf8) || utf8.find("'''") != std::string::npos ||
      utf8.ends_with("'")) {
    return line_string(utf8);
  }
  std::string out = "'''\n";
  std::size_t line_start = 0;  // in the code page text, where each column is one byte
  std::size_t last_break = std::string::npos;
  auto flush_to = [&](std::size_t end) {
    out += utf8_text(text.substr(line_start, end - line_start));
    out += '\n';
    line_start = end + 1;  // the blank at end becomes the line break
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool single_blank =
        text[i] == ' ' && i > 0 && text[i - 1] != ' ' && i + 1 < text.size() && text[i + 1] != ' ';
    if (single_blank) last_break = i;
    if (i - line_start >= 72 && last_break != std::string::npos && last_break >= line_start) {
      flush_to(last_break);
      last_break = std::string::npos;
    }
  }
  out += utf8_text(text.substr(line_start));
  out += "'''";
  return out;
}

// Document lines, one per source line.
std::string lines_string(const std::vector<std::string>& lines) {
  std::string utf8;
  for (const auto& line : lines) {
    utf8 += utf8_text(rtrim(line));
    utf8 += '\n';
  }
  std::string body = utf8.substr(0, utf8.empty() ? 0 : utf8.size() - 1);
  if (!has_control(body, true) && utf8.find("'''") == std::string::npos && !body.ends_with("'")) {
    return "'''\n" + utf8 + "'''";
  }
  return basic_string(utf8, true);
}

std::string bool_text(bool b) { return b ? "true" : "false"; }

// A file name for a picture made from its name in the quiz: letters, digits,
// "_" and "-" in lower case, anything else as "_", so that no name from a
// file can reach outside the folder; a number is added when taken.
std::string picture_file_name(std::string_view name, std::string_view suffix, std::set<std::string>& taken) {
  std::string base;
  for (char c : rtrim(name)) {
    auto u = static_cast<unsigned char>(c);
    base += std::isalnum(u) != 0 && u < 0x80 ? static_cast<char>(std::tolower(u)) : (c == '-' ? '-' : '_');
  }
  if (base.empty()) base = "picture";
  std::string file = base + std::string(suffix) + ".png";
  for (int n = 2; taken.contains(file); ++n)
    file = base + "-" + std::to_string(n) + std::string(suffix) + ".png";
  taken.insert(file);
  return file;
}

std::string png_of(std::string_view image, int height) {
  Bitmap b{kGraphicWidth, height, std::vector<std::uint8_t>(image.begin(), image.end())};
  auto png = write_png(b);
  return png ? *png : std::string();
}

}  // namespace

ShownQuiz show_quiz(const quiz::QuizModel& model) {
  const auto& h = model.header;
  const auto& s = h.settings;
  std::ostringstream out;
  out << "# Quiz source: build it with velmar-quizfile build SOURCE -o NAME.QIZ\n";
  out << "title = " << line_string(utf8_text(rtrim(h.title))) << "\n";
  out << "course = " << line_string(utf8_text(rtrim(h.course_title))) << "\n";
  if (!quiz::password_is_blank(h.password_field)) {
    out << "password = " << line_string(utf8_text(rtrim(quiz::unscramble_password(h.password_field))))
        << "\n";
  }
  if (model.large) out << "large = true\n";
  out << "calculator = " << bool_text(!s.calculator_off) << "\n";
  if (s.unused_bit5) out << "reserved_flag = true\n";
  out << "page_layout = { top = " << ((h.page_layout >> 4) & 3) << ", lines = " << (51 + (h.page_layout & 15))
      << ", bottom = " << ((h.page_layout >> 6) & 3) << ", fixed = " << bool_text(s.page_layout_fixed)
      << " }\n";

  std::size_t leading_z = 0;
  while (leading_z < model.questions.size() && model.questions[leading_z].answer_code == 'Z') ++leading_z;
  if (h.survey_count != leading_z) out << "survey_count = " << int(h.survey_count) << "\n";

  if (!rtrim(h.graded_instructions).empty())
    out << "instructions = " << markup_string(h.graded_instructions) << "\n";
  if (model.large && !rtrim(h.survey_instructions).empty()) {
    out << "survey_instructions = " << markup_string(h.survey_instructions) << "\n";
  }

  if (!model.access_numbers.empty()) {
    out << "# Access numbers; a used one is negative.\naccess_numbers = [";
    for (std::size_t i = 0; i < model.access_numbers.size(); ++i) {
      out << (i % 8 == 0 ? "\n  " : " ") << model.access_numbers[i] << ",";
    }
    out << "\n]\n";
  }

  out << "\n[options]\n";
  for (int k = 1; k <= 12; ++k) {
    out << kOptionKeys[k - 1] << " = { value = ";
    if (k <= 9) out << bool_text(s.yes[static_cast<std::size_t>(k - 1)]);
    if (k == 10) out << s.question_seconds;
    if (k == 11) out << h.time_limit;
    if (k == 12) out << s.graded_limit;
    out << ", fixed = " << bool_text(s.fixed[static_cast<std::size_t>(k - 1)]) << " }\n";
  }

  bool any_matching = false;
  for (const auto& q : model.questions) any_matching = any_matching || q.is_matching();
  for (std::size_t i = 0; i < model.questions.size(); ++i) {
    const auto& q = model.questions[i];
    out << "\n[[question]]\n";
    char code = q.answer_code;
    if (code >= 'A' && code <= 'Z')
      out << "key = '" << code << "'\n";
    else
      out << "key = " << line_string(utf8_text(std::string(1, code))) << "\n";
    if (q.shuffle_limit >= '@' && q.shuffle_limit <= 'T') {
      if (q.shuffle_limit != 'T') out << "shuffle = " << (q.shuffle_limit - '@') << "\n";
    } else {
      out << "shuffle = " << line_string(utf8_text(std::string(1, static_cast<char>(q.shuffle_limit))))
          << "\n";
    }
    QuestionFacts facts = question_facts(q.text, code >= 'A' && code <= 'T' ? code : 'A', q.shuffle_limit);
    if (q.matching_count != derived_matching_count(facts))
      out << "matching = " << int(q.matching_count) << "\n";
    if (q.unused0 != ' ') out << "byte0 = " << int(q.unused0) << "\n";
    if (q.unused4 != ' ') out << "byte4 = " << int(q.unused4) << "\n";
    char flag = (i == 0 && any_matching) ? 'X' : ' ';
    if (q.matching_flag != flag)
      out << "byte6 = " << int(static_cast<unsigned char>(q.matching_flag)) << "\n";
    out << "text = " << markup_string(q.text) << "\n";
  }

  for (const auto& d : model.documents) {
    out << "\n[[document]]\n";
    out << "name = " << line_string(utf8_text(rtrim(d.name))) << "\n";
    if (d.return_flag >= '0' && d.return_flag <= '9') out << "return = " << (d.return_flag - '0') << "\n";
    if (d.reserved != 0) out << "reserved = " << d.reserved << "\n";
    out << "text = " << lines_string(d.lines) << "\n";
  }

  ShownQuiz shown;
  std::set<std::string> taken;
  for (const auto& g : model.graphics) {
    out << "\n[[graphic]]\n";
    out << "name = " << line_string(utf8_text(rtrim(g.name))) << "\n";
    std::string full = g.full_image.empty() ? std::string(kGraphicBytes, '\0') : g.full_image;
    std::string half = g.half_image.empty() ? std::string(kHalfGraphicBytes, '\0') : g.half_image;
    ShownPicture picture{picture_file_name(g.name, "", taken), png_of(full, kGraphicHeight)};
    out << "file = " << line_string(picture.file_name) << "\n";
    shown.pictures.push_back(std::move(picture));
    if (half != derived_half_image(full)) {
      ShownPicture half_picture{picture_file_name(g.name, "-half", taken), png_of(half, kGraphicHeight / 2)};
      out << "half_file = " << line_string(half_picture.file_name) << "\n";
      shown.pictures.push_back(std::move(half_picture));
    }
  }
  shown.source = out.str();
  return shown;
}

}  // namespace velmar::tools
