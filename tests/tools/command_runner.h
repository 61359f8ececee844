// Runs velmar-quizfile commands in the test process, capturing the output.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "quizfile/commands.h"

namespace velmar::testing {

struct CommandOutcome {
  int code = 0;
  std::string out, err;
};

inline CommandOutcome run_command(const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out, err;
  tools::CommandIo io{in, out, err, false, {}};
  CommandOutcome r;
  r.code = tools::run_quizfile(args, io);
  r.out = out.str();
  r.err = err.str();
  return r;
}

}  // namespace velmar::testing
