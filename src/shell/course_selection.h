// The course selection: the start-up screens, then the course from the
// command line ("F:") or from the data directory, found or made on the data
// drive, with the arrow-key chooser when there is more than one course.
#pragma once

#include <string>
#include <vector>

#include "shell/start_screens.h"
#include "state/program.h"

namespace velmar::shell {

inline constexpr int kCourseListPlaces = 131;

struct CourseList {
  // Shown names (first 8 characters, code page 437, capitals) and, at the
  // same indices, the full names of the course folders.
  std::vector<std::string> names;
  std::vector<std::string> full_names;
  int count = 0;
  int total = 0;  // course folders found, also those past the list's places
};

// The whole course selection the main loop calls, from the title screen or
// from the welcome screen (start): sets course_name (a course, or empty when
// the student backed out) and possibly colour_display, data_drive, data_dir,
// win95_mode and printer_ready_code.
void select_course(Program& program, SelectionStart start);

// Leaves the current directory of data_drive set to the data directory:
// \TESTER, or, when it is missing, what the student picks in a menu (make
// it, the root, the current directory). Failures in the menu are absorbed.
void check_data_directory(Program& program, ColourDisplay colour_display, const std::string& data_drive,
                          bool win95_mode);

// The course folders of the data directory (at most 131), after
// check_data_directory; sets data_drive and data_dir to the directory
// listed. A failing listing shows the disk error dialog: 1 lists again, 2
// and 4 end the program, 3 restarts it.
void list_courses(Program& program, CourseList& list);

}  // namespace velmar::shell
