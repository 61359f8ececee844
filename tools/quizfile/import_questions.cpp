#include "quizfile/import_questions.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "platform/codepage/ascii.h"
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

// The most of a note (the text after "::") the quiz shows.
constexpr std::size_t kNoteLimit = 71;

char letter(std::size_t i) { return static_cast<char>('A' + i); }

// The question part of the markup: its line breaks (from HTML or markdown)
// as "@", the quiz's forced break; other control characters as blanks.
std::string stem_markup(std::string_view stem) {
  std::string out;
  std::size_t at = 0;
  while (at <= stem.size()) {
    std::size_t end = std::min(stem.find('\n', at), stem.size());
    const std::string line = flat(stem.substr(at, end - at));
    if (!line.empty()) out += (out.empty() ? "" : "@") + line;
    at = end + 1;
  }
  return out;
}

// The length of a text as the quiz holds it (a letter the code page lacks
// may become two).
std::size_t stored_length(std::string_view s) {
  std::vector<std::string> replaced;
  const auto stored = to_code_page(s, "", 0, &replaced);
  return stored ? stored->size() : s.size();
}

// A question as the source writes it: comments before it, its markup, and
// whether the markup carries a note.
struct Written {
  std::vector<std::string> comments;
  std::string text;  // "" when the question is skipped
  bool note = false;
};

class QuestionWriter {
 public:
  QuestionWriter(const ImportedQuestion& q, std::vector<std::string>& warnings, std::string_view label)
      : q_(q), warnings_(warnings), label_(label) {}

  Written write();

 private:
  void warn(const std::string& what) {
    warnings_.push_back(std::string(label_) + ":" + std::to_string(q_.line) + ": " + what);
  }
  Written skip(const std::string& why) {
    warn("question skipped: " + why);
    return {};
  }
  bool accepted_answers();
  void keep_feedback(Written& w);
  std::string markup(std::string_view note, std::vector<std::string>& replaced);

  const ImportedQuestion& q_;
  std::vector<std::string>& warnings_;
  std::string_view label_;
  std::vector<std::string> parts_;     // answers, or descriptions and matches
  std::vector<std::string> feedback_;  // per part, "" for none
  char delimiter_ = ')';               // of the answer labels
};

// A fill-in's accepted answers, without the ones no student could type:
// longer than the fill-in field, holding "*" (which separates them; it is
// Moodle's wildcard) or reading EXACT (which the quiz takes as the mark).
bool QuestionWriter::accepted_answers() {
  for (std::size_t i = 0; i < q_.answers.size(); ++i) {
    const std::string a = flat(q_.answers[i]);
    const std::size_t length = stored_length(a);
    std::string why;
    if (a.empty()) continue;
    if (length > static_cast<std::size_t>(kFillInLimit))
      why = "it has " + std::to_string(length) + " characters; the fill-in field holds " +
            std::to_string(kFillInLimit);
    else if (a.find('*') != std::string::npos)
      why = "'*' separates accepted answers in a quiz (and a wildcard has no counterpart)";
    else if (platform::upper_case(a) == "EXACT")
      why = "the quiz reads EXACT as the mark for exact comparison";
    if (!why.empty()) {
      warn(std::string("accepted answer '").append(a).append("' left out: ").append(why));
      continue;
    }
    parts_.push_back(a);
    feedback_.push_back(i < q_.feedback.size() ? flat(q_.feedback[i]) : "");
  }
  // The quiz keeps at most nine accepted answers, EXACT among them.
  const std::size_t room = q_.exact ? 8 : 9;
  if (parts_.size() > room) {
    std::string dropped;
    for (std::size_t i = room; i < parts_.size(); ++i)
      dropped += (dropped.empty() ? "'" : ", '") + parts_[i] + "'";
    warn("accepted " + std::string(parts_.size() - room == 1 ? "answer " : "answers ") + dropped +
         " left out: a fill-in holds at most " + std::to_string(room) + " accepted answers" +
         (q_.exact ? " besides EXACT" : ""));
    parts_.resize(room);
    feedback_.resize(room);
  }
  return !parts_.empty();
}

// The question markup with `note` after "::" ("" for none). `replaced`
// gets the letters the code page lacks.
std::string QuestionWriter::markup(std::string_view note, std::vector<std::string>& replaced) {
  const std::size_t shown = q_.kind == ImportedKind::fill_in ? 1 : parts_.size();
  std::string out = stem_markup(q_.stem);
  for (std::size_t i = 0; i < shown; ++i) out += std::string(" ") + letter(i) + delimiter_ + " " + parts_[i];
  if (q_.kind == ImportedKind::fill_in) {
    out += " FITB";
    std::vector<std::string> more(parts_.begin() + 1, parts_.end());
    if (q_.exact) more.emplace_back("EXACT");
    for (std::size_t i = 0; i < more.size(); ++i) out += (i == 0 ? " " : "*") + more[i];
  }
  if (!note.empty()) out.append(" :: ").append(note);
  const auto stored = to_code_page(out, label_, q_.line, &replaced);
  return stored ? out : std::string();
}

// Answer feedback has no place in a quiz, which shows one note for the
// question whatever was answered: it stays in the source as a comment.
void QuestionWriter::keep_feedback(Written& w) {
  std::string which;
  for (std::size_t i = 0; i < feedback_.size(); ++i) {
    if (feedback_[i].empty()) continue;
    const std::string name =
        q_.kind == ImportedKind::fill_in ? "'" + parts_[i] + "'" : std::string(1, letter(i));
    w.comments.push_back("Feedback on " + name + ": " + feedback_[i]);
    which += (which.empty() ? "" : ", ") + name;
  }
  if (!which.empty())
    warn(
        "feedback on " + which +
        " kept only as a comment in the source: a quiz shows one note per question, not feedback per answer");
}

Written QuestionWriter::write() {
  Written w;
  if (q_.kind == ImportedKind::matching) {
    for (const auto& [left, right] : q_.pairs) parts_.push_back(flat(left) + " \\ " + flat(right));
  } else if (q_.kind == ImportedKind::fill_in) {
    if (!accepted_answers()) return skip("none of its accepted answers can be typed in the fill-in field");
  } else {
    for (std::size_t i = 0; i < q_.answers.size(); ++i) {
      parts_.push_back(flat(q_.answers[i]));
      feedback_.push_back(i < q_.feedback.size() ? flat(q_.feedback[i]) : "");
    }
  }
  std::string texts = stem_markup(q_.stem);
  for (const auto& p : parts_) texts += " " + p;
  const std::size_t shown = q_.kind == ImportedKind::fill_in ? 1 : parts_.size();
  if (shown > 20)
    return skip("it has " + std::to_string(shown) + " answers; a quiz question takes at most 20");
  if (parts_.empty()) return skip("it has no answers");
  // Marks of the question markup that a text cannot hold without changing
  // what the question is.
  if (q_.kind != ImportedKind::matching && texts.find('\\') != std::string::npos)
    return skip("a backslash in its texts would make it a matching question");
  if (texts.find("::") != std::string::npos) return skip("'::' in its texts would end the question there");
  if (platform::upper_case(texts).find("FITB") != std::string::npos)
    return skip("'FITB' in its texts would start the fill-in answers");
  // An answer label is any character before ")", so texts holding ")" use
  // the "}" delimiter instead.
  if (texts.find(')') != std::string::npos && texts.find('}') != std::string::npos)
    return skip("its texts hold both ')' and '}', and one of them must mark the answers");
  delimiter_ = texts.find(')') != std::string::npos ? '}' : ')';

  // The general feedback becomes the note shown with the answer when it
  // fits there, and the quiz, reading the text as build will store it,
  // finds it whole.
  const std::string general = flat(q_.general_feedback);
  std::string note = general;
  const std::size_t note_length = stored_length(note);
  if (note_length > kNoteLimit || platform::upper_case(note).find("FITB") != std::string::npos) note.clear();
  std::vector<std::string> replaced;
  std::string out = markup(note, replaced);
  if (out.empty()) return skip("its texts are not UTF-8");
  // Other marks can hide answers, such as a "[" that is not closed before
  // them: the quiz must find the answers (and the note) as written.
  const std::size_t width = static_cast<std::size_t>(quiz::record_format(true).text_width);
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::vector<std::string> ignored;
    const auto stored = to_code_page(out, "", 0, &ignored);
    if (stored->size() > width)
      return skip("its text has " + std::to_string(stored->size()) +
                  " characters; a question holds at most " + std::to_string(width));
    const QuestionFacts facts = question_facts(*stored, 'A', 'T');
    if (facts.answer_count != static_cast<int>(shown) ||
        facts.matching != (q_.kind == ImportedKind::matching))
      return skip("the quiz would find " + std::to_string(facts.answer_count) +
                  (facts.answer_count == 1 ? " answer" : " answers") + " in its text, not " +
                  std::to_string(shown));
    if (note.empty() || facts.formatted.note_text == *to_code_page(note, "", 0, &ignored)) break;
    note.clear();
    replaced.clear();
    out = markup(note, replaced);
  }
  if (!general.empty() && note.empty()) {
    w.comments.push_back("General feedback: " + general);
    warn("general feedback kept only as a comment in the source: " +
         (note_length > kNoteLimit
              ? "it has " + std::to_string(note_length) +
                    " characters; the note shown with the answer holds " + std::to_string(kNoteLimit)
              : std::string("the note shown with the answer cannot hold it as written")));
  }
  keep_feedback(w);
  // A letter met twice is reported once.
  std::sort(replaced.begin(), replaced.end());
  replaced.erase(std::unique(replaced.begin(), replaced.end()), replaced.end());
  warnings_.insert(warnings_.end(), replaced.begin(), replaced.end());
  w.text = out;
  w.note = !note.empty();
  return w;
}

// The options written out, as a quiz made in Moodle starts: the score
// recorded (so the name is asked), answers shuffled, free navigation, and
// verdicts at once when the bank has feedback to show with them (Moodle's
// immediate feedback), else at the end (its deferred feedback).
void write_options(std::ostream& out, bool notes) {
  out << "\n# The quiz options, as a quiz made in Moodle starts out: look at them and\n"
         "# change them here before build. A bare value is fixed; write\n"
         "# { value = ..., fixed = false } to let students change one.\n"
         "[options]\n"
         "record_score = true            # the score is recorded, so the name is asked\n"
         "print_score_slip = false\n"
         "random_question_order = false  # questions in the bank's order\n"
         "random_answer_order = true     # choice answers shuffled (True/False keeps its order)\n"
         "print_instructions = false\n"
         "review_answers = true          # students may go back and change answers\n";
  if (notes)
    out << "show_correct_answers = true    # verdict, right answer and feedback at once\n";
  else
    out << "show_correct_answers = false   # verdicts at the end (the bank has no feedback)\n";
  out << "repeat_quiz = true\n"
         "review_wrong_answers = true    # wrong answers shown again after the quiz\n"
         "question_time_limit = 0        # seconds per question, 0 = none\n"
         "quiz_time_limit = 0            # minutes for the quiz, 0 = none\n"
         "selected_questions = 0         # graded questions used, 0 = all\n";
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
  std::ostringstream body;
  int questions = 0;
  bool notes = false;
  std::string category;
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
    const Written w = QuestionWriter(q, warnings, label).write();
    if (w.text.empty()) continue;
    ++questions;
    if (linked == &with_link) add_picture(pictures, q.picture, imported);
    notes = notes || w.note;
    if (q.category != category) {
      category = q.category;
      if (!category.empty()) body << "\n# Category: " << flat(category) << "\n";
    }
    body << "\n";
    if (!q.title.empty()) body << "# " << flat(q.title) << "\n";
    for (const auto& c : w.comments) body << "# " << c << "\n";
    body << "[[question]]\n";
    if (q.kind != ImportedKind::matching)
      body << "key = '" << letter(static_cast<std::size_t>(q.kind == ImportedKind::choice ? q.key : 0))
           << "'\n";
    if (q.kind == ImportedKind::choice && q.fixed_order) body << "shuffle = 0\n";
    body << "text = " << toml_string(w.text) << "\n";
  }
  std::ostringstream out;
  out << "# Imported from " << utf8_only(flat(std::filesystem::path(label).filename().string()))
      << " by velmar-quizfile import.\n";
  out << "title = " << toml_string(quiz_title(title)) << "\n";
  out << "course = 'Imported'\n";
  write_options(out, notes);
  out << body.str();
  ImportedSource source{{}, questions, {}};
  for (const ImportedPicture* p : pictures) {
    out << "\n[[graphic]]\nname = '" << p->name << "'\nfile = " << toml_string(p->file_name) << "\n";
    source.pictures.push_back(*p);
  }
  source.text = out.str();
  return source;
}

std::string trimmed(std::string_view s) {
  const std::size_t b = s.find_first_not_of(" \t\r\n");
  const std::size_t e = s.find_last_not_of(" \t\r\n");
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

}  // namespace velmar::tools
