// The printed results of an attempt as pages of text lines: on every page
// the header with the student, the course, the quiz and the date, on the
// first page the score slip with its signature line, then the list of every
// entry of the attempt in three columns, and the page foot. Pages are made
// by counting lines against the page layout (top margin, printed lines,
// bottom margin); the lines hold no form feeds (printing ends each page the
// way its printer needs). Screen- and printer-free.
#pragma once

#include <string>
#include <vector>

#include "quiz/attempt.h"
#include "quiz_files/quiz_header.h"

namespace velmar::quiz {

// What the header and the slip show besides the entries. Texts in code page
// 437; the date as month-day-year ("12-22-2026").
struct PrintoutHeading {
  std::string student_name;
  std::string course_title;
  std::string quiz_title;
  std::string date;
};

// One entry of the list: the survey positions first, then the graded ones.
struct PrintedEntry {
  int number = 0;    // (A): the position within its section, from 1
  int question = 0;  // (B): the question's own number
  char mark = ' ';   // ' ' survey, '+' right, '-' wrong or unanswered
  bool typed = false;
  // (C): a typed answer as stored (match letters in the question's own
  // order), or a choice answer's own letter, or "" when unanswered.
  std::string answer;
};

// The lines of one page, without line ends.
using PrintoutPage = std::vector<std::string>;

// The entries of an attempt, numbered and marked as they are printed.
std::vector<PrintedEntry> printed_entries(const Attempt& attempt, const AnswerOrderLookup& order_row);

// The rows of the list on the first page (printed lines - 18) and on each
// further page (printed lines - 7).
int first_page_rows(int printed_lines);
int further_page_rows(int printed_lines);

// Width w of a typed answer's field (w + 2 characters): 16 beyond 39
// entries, else 20.
int typed_field_width(int entry_count);

// One entry as the list prints it: "### ###" and the mark, then the letter
// and 17 blanks (26 characters), or a typed answer in a field of w + 2.
std::string entry_text(const PrintedEntry& entry, int typed_width);

// The line with the student name, course title, quiz title (each centred
// over its 18 columns, cut to 18) and the date at column 65.
std::string header_names_line(const PrintoutHeading& heading);

// The whole printout, in the attempt's page layout.
std::vector<PrintoutPage> printout_pages(const Attempt& attempt, const AnswerOrderLookup& order_row,
                                         const PrintoutHeading& heading, const PageLayout& layout);

}  // namespace velmar::quiz
