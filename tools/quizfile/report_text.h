// Text forms shared by the reports: CSV fields and JSON strings.
#pragma once

#include <string>

namespace velmar::tools {

// A CSV field: quoted when it holds a separator, a quote, a line break or
// outer blanks. With `typed` (texts students typed), one a spreadsheet would
// run as a formula gets a leading apostrophe.
std::string csv_field(const std::string& s, bool typed = false);

// A JSON string, quotes included.
std::string json_string(const std::string& s);

}  // namespace velmar::tools
