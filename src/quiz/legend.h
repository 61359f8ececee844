// The fixed frame of the question screen: the header bar, the key legend
// with its flags, the score panel on the left and the time or calculator
// panel on the right, and the quit prompt that takes the legend's place.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "quiz/attempt.h"
#include "quiz/quiz_run.h"

namespace velmar::quiz {

// One flag per legend entry; an entry is shown and its key works only while
// its flag is set.
enum LegendEntry { kF1Name, kF2Jump, kF3Graphic, kF4Document, kPageUp, kPageDown, kHome, kEnd, kEsc };
using LegendFlags = std::array<bool, 9>;

// The flags a section starts with: survey: [F1] when the name is used,
// [F2], [PG UP], [PG DN], [HOME], [END], [ESC]; graded: [PG DN] and [ESC],
// [F1] when the name is used, [F2], [PG UP], [HOME], [END] with review on.
// [F3] and [F4] are set per question.
LegendFlags section_legend_flags(const QuizRun& run, Section section);

// The running score is shown in the survey, and in the graded section unless
// review is on and correct answers are off.
bool score_panel_shown(const QuizRun& run, Section section);

// The per-question countdown runs in this section.
bool countdown_runs(const QuizRun& run, Section section);

// Column where a name or title of `length` characters starts in an
// 18-column slot: round((18 - length) / 2) + base, halves to even.
int centred_column(int length, int base);
// The column of a text of `length` centred on row 21: round(40 - length / 2),
// halves to even.
int note_column(int length);

// Everything the frame shows.
struct FrameContent {
  Section section = Section::graded;
  int position = 1;
  int count = 1;  // P
  std::string student_name;
  std::string course_title;
  std::string quiz_title;
  LegendFlags flags{};
  bool score_shown = false;
  int score = 0;
  bool countdown = false;   // "Time" / "seconds" in the right panel
  bool calculator = false;  // the calculator is offered
};

// The whole frame; rows 2-21 are cleared, row 25 is left to the caller.
void draw_frame(platform::Console& con, platform::ColourDisplay colour_display, const FrameContent& frame);

// Header pieces.
void draw_position_number(platform::Console& con, platform::ColourDisplay colour_display, int position);
// Clears the name slot (columns 21-39) and prints the name centred from base.
void draw_header_name(platform::Console& con, platform::ColourDisplay colour_display, std::string_view name,
                      int base);

// The legend area (columns 11-69 of rows 22-24) with the entries whose flag
// is set.
void draw_legend(platform::Console& con, platform::ColourDisplay colour_display, const FrameContent& frame);

// The running score as "###" at row 23, column 4.
void draw_score(platform::Console& con, platform::ColourDisplay colour_display, int score);

// Row 21 as the frame leaves it: blank on the question area's blue, or the
// divider line in monochrome.
void clear_note_row(platform::Console& con, platform::ColourDisplay colour_display);

// The question area (rows 2-20) cleared.
void clear_question_area(platform::Console& con, platform::ColourDisplay colour_display);

// Colours of the question area.
void set_question_colours(platform::Console& con, platform::ColourDisplay colour_display);

// The quit prompt over the legend: a double box on rows 22-24 and the text
// at row 23, column 15, with a beep.
void draw_quit_prompt(platform::Console& con, platform::ColourDisplay colour_display,
                      std::string_view prompt);

inline constexpr std::string_view kQuitGraded = "    Are you sure you want to quit & grade? Y-N";
inline constexpr std::string_view kQuitSurveyThenGraded =
    "End survey questions and begin graded questions? Y-N";
inline constexpr std::string_view kQuitSurveyOnly = "   Are you sure you want to quit the survey? Y-N";

}  // namespace velmar::quiz
