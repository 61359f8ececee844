#include "option_paths.h"

namespace velmar::web {

void make_paths_absolute(WebOptions& options, const std::filesystem::path& base) {
  for (std::string* path : {&options.data, &options.quiz_program, &options.assets}) {
    if (path->empty()) continue;
    // lexically_normal drops the "./" and "x/.." a relative name may hold,
    // which the quiz program would otherwise show as its drive's folder.
    *path = (base / *path).lexically_normal().string();
    if (path->size() > 1 && path->back() == '/') path->pop_back();
  }
}

}  // namespace velmar::web
