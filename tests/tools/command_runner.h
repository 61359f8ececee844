// Runs velmar-quizfile's command line in the test, with its output caught.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "quizfile/commands.h"

namespace velmar::tools::testing {

struct Outcome {
  int code = 0;
  std::string out, err;
};

inline Outcome run_command(const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out, err;
  CommandIo io{in, out, err, false, {}};
  Outcome r;
  r.code = run_quizfile(args, io);
  r.out = out.str();
  r.err = err.str();
  return r;
}

}  // namespace velmar::tools::testing
