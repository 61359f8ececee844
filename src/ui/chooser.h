// The arrow-key chooser: up to 128 names in eight columns of sixteen.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/keyboard.h"

namespace velmar::ui {

// Sorts names[0..count-1] (Shell sort, bytewise) and drops blank names.
void sort_name_list(std::vector<std::string>& names, int& count);

// kind: 2 = "course", 3 = "file". On return count is 13 (Enter) or 27 (Esc)
// and result the highlighted name padded to 8 characters. The shown names
// are cut to 8 characters in the caller's array. Only the first 128 names
// (after sorting) fit on the screen; a longer list shows and offers just
// those. With no names at all the bar stands on an empty cell and Enter
// gives a blank result.
//
// listed tells how many names there were before the list was filled: when
// more than the screen shows, the bottom line of the list's frame says so
// ("Only the first 128 of 150 quizzes are listed."), so that nobody looks in
// vain for a name that did not fit.
struct ListedNames {
  int total = 0;                 // names found; 0 = just the ones in the list
  const char* plural = "names";  // what they are, e.g. "quizzes"
};
void choose_from_list(platform::Console& con, platform::Keyboard& keys, std::string& result,
                      platform::ColourDisplay colour_display, std::vector<std::string>& names, int& count,
                      int kind, const ListedNames& listed = {});

}  // namespace velmar::ui
