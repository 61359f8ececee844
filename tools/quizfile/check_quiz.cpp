/*
 * Collects sentences about what is wrong in a quiz model or in the bytes of a quiz file.
 * check_quiz gathers the document and graphic names, then goes through option numbers, survey
 * count, questions, instructions, documents and access numbers; its helpers append to the one
 * problems vector, so the report keeps that order. A finding does not end the run, so one question
 * can give several sentences. question_facts supplies the laid-out text from which lines, answers
 * and matching items are judged. check_notes and check_file_length share nothing with that run.
 */
#include "quizfile/check_quiz.h"

#include <algorithm>
#include <memory>
#include <set>

#include "platform/codepage/ascii.h"
#include "platform/codepage/escaped_text.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/record_source.h"
#include "quizfile/check_links.h"
#include "quizfile/check_texts.h"
#include "quizfile/question_facts.h"
#include "text/document_link.h"

namespace velmar::tools {

namespace {

using platform::trim_blanks_view;
using platform::upper_case;

// A text that cannot be laid out carries a message among its own lines, so the failure is found by
// comparing lines. The message may stand with the question or with the answers, hence both arrays.
bool has_line(const text::FormattedQuestion& f, std::string_view message) {
  for (int i = 1; i <= text::kMaxFormattedLines; ++i) {
    if (f.question_lines[static_cast<std::size_t>(i)] == message) return true;
    if (f.answer_lines[static_cast<std::size_t>(i)] == message) return true;
  }
  return false;
}

std::string code_text(char code) {
  // Taken as unsigned because plain char may be signed: byte 200 would otherwise be printed as
  // -56. A blank is outside the quoted range and shows as byte 32.
  auto c = static_cast<unsigned char>(code);
  if (c > 32 && c < 127) return std::string("'") + code + "'";
  return "byte " + std::to_string(c);
}

struct Names {
  std::set<std::string> documents;  // upper case, with extension
  std::set<std::string> graphics;   // upper case, without extension
};

// Checks the links of one text; `all` scans every link (document lines),
// otherwise only the first of each kind counts (question texts).
void check_links(std::string_view text, bool all, const std::string& where, const Names& names,
                 std::vector<std::string>& problems) {
  std::string rest(text);
  while (true) {
    text::DocumentLinks links = text::scan_links(rest);
    bool document = links.document_position > 0;
    bool graphic = links.graphic_position > 0;
    if (!document && !graphic) return;
    // Document lines are read link by link from the left, as the viewer
    // numbers them; a question's text has one link of each kind.
    if (all && document && graphic) {
      // Only the link further left is handled in this turn; the other is found again once the text
      // before it is cut off.
      if (links.document_position < links.graphic_position)
        graphic = false;
      else
        document = false;
    }
    if (document) {
      if (links.document.empty()) {
        problems.push_back(
            where +
            ": a document link ending in .TXT] or .DOC] has no name of 1 to 8 characters in brackets");
      } else if (!names.documents.contains(links.document)) {
        problems.push_back(where + ": the link [" + platform::escaped(links.document) +
                           "] names no document of this quiz");
      }
    }
    if (graphic) {
      // A position above 0 with an empty name is a link without a proper name. This is tested
      // before the last 4 characters are cut off for the lookup, where CELL.BMP is sought as CELL.
      if (links.graphic.empty()) {
        problems.push_back(where +
                           ": a graphic link ending in .BMP] has no name of 1 to 8 characters in brackets");
      } else if (!names.graphics.contains(links.graphic.substr(0, links.graphic.size() - 4))) {
        problems.push_back(where + ": the link [" + platform::escaped(links.graphic) +
                           "] names no graphic of this quiz");
      }
    }
    if (!all) return;
    // With all set, just one of the two flags is still true here, so the cut belongs to the link
    // handled in this turn and the other one is not skipped.
    rest.erase(0, static_cast<std::size_t>(document ? links.document_position : links.graphic_position) + 4);
  }
}

// Tags and markers the quiz would show as typed.
void check_markup(std::string_view text, const std::string& where, std::vector<std::string>& problems) {
  const std::vector<std::string> found = markup_in(text);
  if (found.empty()) return;
  std::string list;
  for (const auto& m : found) list += (list.empty() ? "" : ", ") + platform::escaped(m);
  problems.push_back(where + ": HTML or markdown left in the text, which students see as typed: " + list);
}

void check_instructions(std::string_view text, const std::string& what, std::vector<std::string>& problems) {
  if (trim_blanks_view(text).empty()) return;
  check_markup(text, what, problems);
  // Instructions have no key of their own, so a fixed one is passed; only the line count of the
  // result is used.
  QuestionFacts facts = question_facts(text, 'Z', '@');
  if (facts.formatted.question_line_count > 6) {
    problems.push_back(what + " take " + std::to_string(facts.formatted.question_line_count) +
                       " lines; the instructions screen shows 6");
  }
}

}  // namespace

std::vector<std::string> check_quiz(const quiz::QuizModel& model) {
  std::vector<std::string> problems;
  Names names;
  // Trimmed and in upper case, so that a name stored with outer blanks or small letters still
  // matches its link.
  for (const auto& d : model.documents) names.documents.insert(upper_case(trim_blanks_view(d.name)));
  for (const auto& g : model.graphics) names.graphics.insert(upper_case(trim_blanks_view(g.name)));

  // The options screen and the clocks show an option's number in three digits.
  const struct {
    int number;
    const char* what;
    int value;
  } numbers[] = {{10, "the time limit per question", model.header.settings.question_seconds},
                 {11, "the quiz time limit", model.header.time_limit},
                 {12, "the number of selected questions", model.header.settings.graded_limit}};
  // Both ends are allowed: 0 and 999 pass, -1 and 1000 are reported.
  for (const auto& o : numbers) {
    if (o.value < 0 || o.value > 999) {
      problems.push_back("option " + std::to_string(o.number) + " (" + o.what + ") is " +
                         std::to_string(o.value) + "; the options screen shows 0 to 999");
    }
  }

  const int n = static_cast<int>(model.questions.size());
  // The quiz run reads a survey count of 32 as a blank when question 1 is
  // not a survey question.
  int survey = model.header.survey_count;
  // n == 0 is tested first so that questions[0] is read only when it exists. With survey set to 0,
  // the checks below take each question as graded.
  if (survey == 32 && (n == 0 || model.questions[0].answer_code != 'Z')) survey = 0;
  if (survey > n) {
    problems.push_back("the survey count is " + std::to_string(survey) + " but the quiz has only " +
                       std::to_string(n) + " questions");
  }

  for (int k = 1; k <= n; ++k) {
    const auto& q = model.questions[static_cast<std::size_t>(k - 1)];
    const std::string where = "question " + std::to_string(k);
    const char code = q.answer_code;
    bool proper = (code >= 'A' && code <= 'T') || code == 'Z';
    // Compared as unsigned, since a byte from 128 up may be negative as a char and would then
    // count as below 'A'. So '5' gets the first message, 'U' and byte 200 the second.
    if (static_cast<unsigned char>(code) < 'A') {
      problems.push_back(where + ": improper answer code " + code_text(code) +
                         "; the quiz stops at this question");
    } else if (!proper) {
      problems.push_back(where + ": answer code " + code_text(code) + " is not a letter from A to T or Z");
    }
    // The survey section is questions 1 to survey: with a count of 3, question 3 needs the key Z,
    // and question 4 is reported by the next test if it has it.
    if (k <= survey && code != 'Z') {
      problems.push_back(where + " is in the survey section (the survey count is " + std::to_string(survey) +
                         ") but its key is " + code_text(code) + ", not Z");
    }
    if (k > survey && code == 'Z') {
      problems.push_back(where +
                         " has the survey key Z but lies in the graded section (the survey count is " +
                         std::to_string(survey) + ")");
    }

    // An improper code is replaced by 'A' so that the text is still laid out and its lines and
    // answers are checked as well.
    QuestionFacts facts = question_facts(q.text, proper ? code : 'A', q.shuffle_limit);
    const auto& f = facts.formatted;
    if (has_line(f, text::kTooManyQuestionLines)) {
      problems.push_back(where + ": the question takes more than 20 lines (not counting answers)");
    }
    if (has_line(f, text::kTooManyAnswerLines))
      problems.push_back(where + ": the answers take more than 20 lines");
    if (has_line(f, text::kMatchingTooWide1)) {
      problems.push_back(where +
                         ": the longest description and the longest answer add up to more than 68 columns");
    }
    // The key as a number from 1: 'F' gives 6, so it is reported for a text with 5 answers and
    // passes with 6. Matching questions are left out here; their item count is compared next.
    if (code >= 'A' && code <= 'T' && !facts.matching && code - 'A' + 1 > facts.answer_count) {
      problems.push_back(where + ": key " + code_text(code) + " names no answer; the text has " +
                         std::to_string(facts.answer_count) + " answers");
    }
    const int derived = derived_matching_count(facts);
    // A derived count of 0 means the text is no matching question, so a record that says 0 items
    // agrees with it.
    if (q.matching_items() != derived) {
      if (derived == 0) {
        problems.push_back(where + ": the record says matching with " + std::to_string(q.matching_items()) +
                           " items, but the text is not a matching question");
      } else {
        problems.push_back(where + ": the matching question has " + std::to_string(derived) +
                           " items, but the record says " + std::to_string(q.matching_items()));
      }
    }
    // The mark is read from question 1 alone, whichever question is the matching one. Inside this
    // loop n is at least 1, so questions[0] exists.
    if (q.is_matching() && model.questions[0].matching_flag != 'X') {
      problems.push_back(where +
                         " is a matching question, but the first question record lacks the 'X' mark, so its "
                         "matches score no extra points");
    }
    check_links(q.text, false, where, names, problems);
    check_markup(q.text, where, problems);
    // The stored code goes in, not the 'A' used for the layout above: for a code outside A to T no
    // answers come back.
    for (const auto& a : long_fill_in_answers(q.text, code)) {
      problems.push_back(where + ": the accepted answer \"" + platform::escaped(a) + "\" has " +
                         std::to_string(a.size()) + " characters; the fill-in field holds " +
                         std::to_string(kFillInLimit));
    }
  }

  check_instructions(model.header.graded_instructions, "the instructions", problems);
  if (model.large) check_instructions(model.header.survey_instructions, "the survey instructions", problems);

  for (const auto& d : model.documents) {
    for (std::size_t j = 0; j < d.lines.size(); ++j) {
      const std::string where =
          "document " + platform::escaped(trim_blanks_view(d.name)) + " line " + std::to_string(j + 1);
      check_links(d.lines[j], true, where, names, problems);
      for (const auto& c : covered_by_labels(d.lines[j])) {
        problems.push_back(where + ": the viewer's label for the link " + platform::escaped(c.link) +
                           " covers \"" + platform::escaped(c.covered) + "\" of the text");
      }
      check_markup(d.lines[j], where, problems);
    }
  }

  for (auto& p : check_document_links(model)) problems.push_back(std::move(p));

  // Skipped for an empty list, where any_unused would stay false and the quiz would be reported as
  // used up.
  if (!model.access_numbers.empty()) {
    bool any_unused = false;
    // Holds the numbers without their sign, so 123 and -123 count as the same number. Zeros are
    // not entered, so repeated zeros are not reported.
    std::set<std::int64_t> seen;
    for (std::size_t i = 0; i < model.access_numbers.size(); ++i) {
      const std::int64_t a = model.access_numbers[i];
      // The sign tells the state: above 0 is unused, below 0 used. The size test comes next, so
      // the sign is turned only on values of at most 9 digits.
      any_unused = any_unused || a > 0;
      if (a > 999999999 || a < -999999999) {
        problems.push_back("access number " + std::to_string(i + 1) + " is " + std::to_string(a) +
                           ", which no student can type (at most 9 digits)");
      } else if (a != 0 && !seen.insert(a < 0 ? -a : a).second) {
        // Only the first is locked out when a student uses it.
        problems.push_back("the access number " + std::to_string(a < 0 ? -a : a) +
                           " is listed twice, so two students can use it");
      }
    }
    if (!any_unused)
      problems.emplace_back("every access number has been used; no student can start the quiz");
  }
  return problems;
}

std::vector<std::string> check_notes(const quiz::QuizModel& model) {
  std::vector<std::string> notes;
  // The array counts from 0, so yes[0] is option 1.
  if (!model.header.settings.yes[0])
    notes.emplace_back("the quiz records no score (option 1 is NO), so no result of it can be read later");
  return notes;
}

std::optional<std::string> check_file_length(const std::string& bytes) {
  auto file = quiz::QuizFile::open(std::make_unique<quiz::MemoryRecordSource>(bytes));
  // Bytes that do not read as a quiz give the same empty result as a file of the right length, so
  // an empty result alone does not show that the file is a quiz.
  if (!file) return std::nullopt;
  auto tables = quiz::read_quiz_tables(*file);
  if (!tables) return std::nullopt;
  const quiz::RecordFormat& f = file->format();
  // The highest record number in use, which grows below with the texts and the images. Records
  // count from 1, so this number times the record length is the size the file needs.
  std::int64_t last = std::max(tables->document_directory_record, int{tables->documents.graphics_record});
  for (const auto& d : tables->documents.entries) {
    // The division finds the record of the last line: if a record held 10 lines, 10 lines would
    // end in the first record and 11 in the second. A document without lines adds nothing.
    if (d.line_count > 0)
      last = std::max<std::int64_t>(last, d.first_record + (d.line_count - 1) / f.document_lines);
  }
  // Asks where an image after the last one would start and goes back one record, which gives the
  // end of the last image without adding up sizes here.
  if (tables->graphics.has_graphics && tables->graphics.count > 0)
    last = std::max<std::int64_t>(
        last, file->image_first_record(tables->documents.graphics_record, tables->graphics.count + 1) - 1);
  const auto needed = static_cast<std::uint64_t>(last) * static_cast<std::uint64_t>(f.record_length);
  // If last were 50 and a record 128 bytes, 6400 bytes would be needed and a file of 6500 reported
  // as 100 too long. A file shorter than needed is not reported here.
  if (bytes.size() <= needed) return std::nullopt;
  return "the file is " + std::to_string(bytes.size()) + " bytes long, " +
         std::to_string(bytes.size() - needed) + " more than its records need (" + std::to_string(needed) +
         "): bytes after the last picture or document are left over from an interrupted change";
}

}  // namespace velmar::tools
