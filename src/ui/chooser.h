// The arrow-key chooser: up to 128 names in eight columns of sixteen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/keyboard.h"

namespace velmar::ui {

// Sorts names[0..count-1] (Shell sort, bytewise) and drops blank names.
void sort_name_list(std::vector<std::string>& names, int& count);

// What the list holds; the heading asks for one ("Use arrow keys to choose
// course, then press [ENTER].").
enum class ListKind { course, file };

// Lets the student pick one of names with the arrow keys: the highlighted
// name padded to 8 characters on [ENTER], std::nullopt on [ESC]. names are
// sorted and cut to 8 characters in the caller's vector, and blank names
// dropped. Only the first 128 names (after sorting) fit on the screen; a
// longer list shows and offers just those. With no names at all the bar
// stands on an empty cell and [ENTER] gives a blank name.
//
// listed tells how many names there were before the list was filled: when
// more than the screen shows, the bottom line of the list's frame says so
// ("Only the first 128 of 150 quizzes are listed."), so that nobody looks in
// vain for a name that did not fit.
struct ListedNames {
  int total = 0;                 // names found; 0 = just the ones in the list
  const char* plural = "names";  // what they are, e.g. "quizzes"
};
std::optional<std::string> choose_from_list(platform::Console& con, platform::Keyboard& keys,
                                            platform::ColourDisplay colour_display,
                                            std::vector<std::string>& names, ListKind kind,
                                            const ListedNames& listed = {});

}  // namespace velmar::ui
