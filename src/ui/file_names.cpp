/*
 * Lists files by extension and turns a picked list entry back into a file name. list_file_names
 * fills two parallel vectors, one for display and one for opening; resolve_listed_name later
 * searches the first and answers from the second. The two must therefore keep the same order
 * between the calls.
 */
#include "ui/file_names.h"

#include "platform/codepage/ascii.h"
#include "state/error_recovery.h"

namespace velmar::ui {

std::string display_name(std::string_view name) { return platform::upper_case(name); }

namespace {
std::string_view without_trailing_blanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}
}  // namespace

std::string resolve_listed_name(const std::vector<std::string>& shown, const std::vector<std::string>& full,
                                std::string_view chosen) {
  const std::string_view wanted = without_trailing_blanks(chosen);
  for (std::size_t i = 0; i < shown.size() && i < full.size(); ++i) {
    const std::string_view name = std::string_view(shown[i]).substr(0, 8);
    // The first match wins when two shown names agree in their first 8 characters. A blank pick
    // matches nothing and comes back empty.
    if (!wanted.empty() && without_trailing_blanks(name) == wanted) return platform::upper_case(full[i]);
  }
  return platform::trim_blanks(wanted);
}

ListedFiles list_file_names(Program& program, const std::string& extension, const std::string& prefix,
                            std::size_t places) {
  ListedFiles listed;
  std::vector<platform::DirEntry> found;
  guarded_value<std::vector<platform::DirEntry>>(
      program, [&] { return program.io.files.find(prefix + "*." + extension); }, found);
  for (const auto& entry : found) {
    if (entry.is_dir) continue;
    ++listed.total;
    if (listed.shown.size() >= places) continue;
    const std::string& name = entry.name;
    // A file "A.B.TXT" is shown as "A" but kept as "A.B".
    listed.shown.push_back(display_name(name.substr(0, name.find('.'))));
    listed.full.push_back(name.substr(0, name.rfind('.')));
  }
  return listed;
}

}  // namespace velmar::ui
