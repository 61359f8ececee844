#include "text/file_names.h"

#include "platform/codepage/ascii.h"
#include "state/error_recovery.h"

namespace velmar::text {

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
    // The pick holds at most 8 characters, so a shown "CHAPTER10" is compared as "CHAPTER1"; a
    // blank pick matches no entry, not even an unused one.
    const std::string_view name = std::string_view(shown[i]).substr(0, 8);
    if (!wanted.empty() && without_trailing_blanks(name) == wanted) return platform::upper_case(full[i]);
  }
  return platform::trim_blanks(wanted);
}

void list_file_names(Program& program, std::vector<std::string>& names, const std::string& extension,
                     const std::string& prefix, int& count, std::vector<std::string>* full_names,
                     int* total) {
  count = 0;
  if (total) *total = 0;
  std::vector<platform::DirEntry> found;
  guarded_value<std::vector<platform::DirEntry>>(
      program, [&] { return program.io.files.find(prefix + "*." + extension); }, found);
  // Sized like names, so that each index stored below exists in both lists.
  if (full_names) full_names->assign(names.size(), std::string());
  for (const auto& entry : found) {
    if (entry.is_dir) continue;
    if (total) ++*total;
    // Goes on instead of breaking off, because total still counts the files that no longer fit.
    if (static_cast<std::size_t>(count) >= names.size()) continue;
    const std::string& name = entry.name;
    // "a.b.txt" is shown as "A" but keeps "a.b" as its full name.
    names[count] = display_name(name.substr(0, name.find('.')));
    if (full_names) (*full_names)[count] = name.substr(0, name.rfind('.'));
    ++count;
  }
}

}  // namespace velmar::text
