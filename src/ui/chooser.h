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
void choose_from_list(platform::Console& con, platform::Keyboard& keys, std::string& result,
                      platform::ColourDisplay colour_display, std::vector<std::string>& names, int& count,
                      int kind);

}  // namespace velmar::ui
