/*
 * Turns an attempt into pages of plain text lines. printout_pages first makes the flat list of
 * entries, survey before graded, then fills page after page from it, with `done` counting the
 * entries already given room. Each page is built in a fixed order of header, slip (first page
 * only), list heading, rows and foot. The row counts are the printed lines left over by those
 * fixed parts, so adding or removing a line in one of the add_ functions means changing
 * first_page_rows or further_page_rows too.
 */
#include "quiz/printout_layout.h"

#include <algorithm>
#include <span>

#include "platform/codepage/ascii.h"
#include "quiz/grading.h"
#include "text/printed_numbers.h"

namespace velmar::quiz {

namespace {

constexpr int kNameWidth = 18;  // each of the three name columns
constexpr int kDateColumn = 65;
constexpr int kGradeColumn = 61;
constexpr int kChoiceEntryWidth = 26;
constexpr int kLongListEntries = 39;  // more entries than this: narrower typed fields

std::string repeat(char c, int count) { return std::string(static_cast<std::size_t>(count), c); }

// Puts `text` into `line` from column `col` (1-based), widening it with
// blanks as needed.
void put_at(std::string& line, int col, const std::string& text) {
  // A column below 1 is taken as column 1.
  const auto start = static_cast<std::size_t>(std::max(col, 1) - 1);
  if (line.size() < start + text.size()) line.resize(start + text.size(), ' ');
  // Overwrites exactly as many characters as it writes, so text further right keeps its column.
  line.replace(start, text.size(), text);
}

std::string trim_right(std::string line) {
  // For a line of blanks find_last_not_of gives npos, and npos + 1 is 0, so the whole line is
  // erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// The offset of a text of `length` characters centred over the 18 columns
// of its column: round((18 - n) / 2), halves to even.
int centring_offset(int length) {
  // Expects at most 18 characters. With 5 the spare is 13, and 6.5 goes to the even 6; with 3 the
  // spare is 15, and 7.5 goes to the even 8.
  const int spare = kNameWidth - length;
  if (spare % 2 == 0) return spare / 2;
  const int below = (spare - 1) / 2;  // spare is odd and not negative here
  return below % 2 == 0 ? below : below + 1;
}

// Adds four lines below the top margin; both row counts allow for them.
void add_page_header(PrintoutPage& page, const PrintoutHeading& heading, int top) {
  for (int i = 0; i < top; ++i) page.emplace_back();
  page.push_back(header_names_line(heading));
  const std::string rule = " " + repeat('-', kNameWidth);
  page.push_back(rule + rule + rule + " " + repeat('-', 20));
  page.emplace_back("    Student Name          Course            Test Name              Date");
  page.push_back(" " + repeat('-', 77));
}

// Adds exactly 11 lines, the difference between the row counts of the first page and a further
// one.
void add_slip(PrintoutPage& page, const Attempt& attempt) {
  const AttemptTotals totals = attempt_totals(attempt);
  std::string line = " You have correctly answered" + text::spaced_number(totals.score) + "out of" +
                     text::spaced_number(totals.points) + "questions.";
  // A long score sentence keeps one blank before the grade.
  const int grade_col = std::max(kGradeColumn, static_cast<int>(line.size()) + 2);
  put_at(line, grade_col,
         "Your grade is " + text::number3(screen_percent(totals.score, totals.points)) + "%");
  page.push_back(line);
  page.push_back(" " + repeat('=', 77));
  page.insert(page.end(), 3, std::string());
  page.push_back(" Student signature" + repeat('_', 45) + " Class" + repeat('_', 8));
  page.emplace_back();
  page.emplace_back("      To receive credit for this test you must sign and hand in this slip");
  page.push_back(" " + repeat('=', 77));
  page.push_back(repeat(' ', 13) + "The questions marked with (-) were answered incorrectly.");
  page.emplace_back();
}

// The heading over the three entry columns. The third sits at column 53,
// where the third entry starts, like the other two over theirs.
std::string list_heading() {
  std::string line;
  for (int col : {1, 1 + kChoiceEntryWidth, 1 + 2 * kChoiceEntryWidth}) put_at(line, col, "(A) (B)(C)");
  return line;
}

// Rows 1..rows of a block that starts after `done` entries: row r holds
// entries done + r, done + rows + r and done + 2 rows + r.
void add_rows(PrintoutPage& page, const std::vector<PrintedEntry>& entries, int done, int rows,
              int typed_width) {
  const int count = static_cast<int>(entries.size());
  for (int r = 1; r <= rows; ++r) {
    std::string line;
    for (int column = 0; column < 3; ++column) {
      // Entries run down the columns, not across. With nothing done and 42 rows, row 1 holds
      // entries 1, 43 and 85.
      const int e = done + column * rows + r;
      if (e <= count) line += entry_text(entries[static_cast<std::size_t>(e - 1)], typed_width);
    }
    // Rows past the last entry still add an empty line, which keeps the foot in its place and all
    // pages equally long.
    page.push_back(trim_right(std::move(line)));
  }
}

void add_page_foot(PrintoutPage& page, int bottom) {
  page.emplace_back();
  page.emplace_back("     (A) Question number. (B) Original question number. (C) Your answer.");
  for (int i = 0; i < bottom; ++i) page.emplace_back();
}

}  // namespace

std::vector<PrintedEntry> printed_entries(const Attempt& attempt, const AnswerOrderLookup& order_row) {
  std::vector<PrintedEntry> entries;
  auto add = [&](Section section, int position) {
    const PositionAnswer& answer = answer_at(attempt, section, position);
    PrintedEntry entry;
    entry.number = position;
    entry.question = question_at(attempt, section, position);
    // Any correctness that isn't above 0 gets the minus, unanswered questions included.
    if (section == Section::graded) entry.mark = answer.correctness > 0 ? '+' : '-';
    // Question numbers count from 1. A number of 0 would wrap to a huge index, which the size test
    // below turns away.
    const auto kind_index = static_cast<std::size_t>(entry.question - 1);
    // The question's kind is asked as well, so that a typed question left unanswered still prints
    // as a typed field, all blank.
    entry.typed = !answer.typed.empty() || (kind_index < attempt.question_kinds.size() &&
                                            attempt.question_kinds[kind_index] == QuestionKind::typed);
    if (entry.typed) {
      entry.answer = answer.typed;
    } else if (answer.chosen >= 1) {
      const std::span<const int> row = order_row ? order_row(entry.question) : std::span<const int>{};
      // The letter is given in the question's own order, not in the order the student saw. Without
      // a choice the answer stays empty and prints as a blank.
      entry.answer = std::string(1, own_order_letter(answer.chosen, row));
    }
    entries.push_back(std::move(entry));
  };
  for (int p = 1; p <= static_cast<int>(attempt.survey_answers.size()); ++p) add(Section::survey, p);
  for (int p = 1; p <= graded_positions(attempt); ++p) add(Section::graded, p);
  return entries;
}

// The 18 lines are 4 of header, 11 of slip, 1 of list heading and 2 of foot; a further page has no
// slip, hence 7. With 60 printed lines the pages hold 42 and 53 rows, or 126 and 159 entries.
int first_page_rows(int printed_lines) { return printed_lines - 18; }
int further_page_rows(int printed_lines) { return printed_lines - 7; }

// Number, question and mark take 8 characters. Width 16 makes a typed entry 8 + 18 = 26
// characters, as wide as a choice entry; width 20 makes it 30.
int typed_field_width(int entry_count) { return entry_count > kLongListEntries ? 16 : 20; }

std::string entry_text(const PrintedEntry& entry, int typed_width) {
  std::string text = text::number3(entry.number) + " " + text::number3(entry.question) + entry.mark;
  if (entry.typed) {
    const auto field_width = static_cast<std::size_t>(typed_width) + 2;
    // A longer answer is cut to the field and a shorter one is filled with blanks, so the entry's
    // width doesn't depend on the answer.
    std::string field = entry.answer.substr(0, field_width);
    field.resize(field_width, ' ');
    return text + field;
  }
  text += entry.answer.empty() ? ' ' : entry.answer[0];
  text.resize(kChoiceEntryWidth, ' ');
  return text;
}

std::string header_names_line(const PrintoutHeading& heading) {
  std::string line;
  int col = 2;
  for (const std::string* name : {&heading.student_name, &heading.course_title, &heading.quiz_title}) {
    // Cut to its column, so that it never reaches the next one.
    const std::string text = platform::trim_blanks(*name).substr(0, kNameWidth);
    // The names' columns start at 2, 21 and 40. A quiz title of 5 characters has offset 6 and so
    // begins at column 46.
    put_at(line, col + centring_offset(static_cast<int>(text.size())), text);
    col += kNameWidth + 1;
  }
  put_at(line, kDateColumn, heading.date);
  return trim_right(std::move(line));
}

std::vector<PrintoutPage> printout_pages(const Attempt& attempt, const AnswerOrderLookup& order_row,
                                         const PrintoutHeading& heading, const PageLayout& layout) {
  const std::vector<PrintedEntry> entries = printed_entries(attempt, order_row);
  const int count = static_cast<int>(entries.size());
  const int typed_width = typed_field_width(count);

  std::vector<PrintoutPage> pages;
  int done = 0;
  // The body runs before the test, so an attempt without entries still gets one page with its
  // slip.
  do {
    PrintoutPage& page = pages.emplace_back();
    const bool first = pages.size() == 1;
    const int rows = first ? first_page_rows(layout.printed) : further_page_rows(layout.printed);
    add_page_header(page, heading, layout.top);
    if (first) add_slip(page, attempt);
    page.push_back(list_heading());
    add_rows(page, entries, done, rows, typed_width);
    add_page_foot(page, layout.bottom);
    // Counts the page's full room, not the entries really placed. With 60 printed lines and 130
    // entries, done goes from 126 to 285 and the second page is the last.
    done += 3 * rows;
  } while (done < count);
  return pages;
}

}  // namespace velmar::quiz
