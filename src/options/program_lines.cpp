#include "options/program_lines.h"

namespace velmar::cli {

std::string version_line(std::string_view program) {
  return std::string(program) + " (Velmar Quiz) " VELMAR_VERSION "\n";
}

std::string usage_error_line(std::string_view program, std::string_view message) {
  return std::string(program) + ": " + std::string(message) + " (see " + std::string(program) + " --help)\n";
}

}  // namespace velmar::cli
