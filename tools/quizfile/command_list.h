// The commands of velmar-quizfile, one file each (command_NAME.cpp, with its
// help text beside it); run_quizfile (commands.cpp) picks one by its name.
// `args` starts with the command's name; the result is the exit code.
#pragma once

#include <string>
#include <vector>

#include "quizfile/commands.h"

namespace velmar::tools {

int build_command(const std::vector<std::string>& args, CommandIo& io);
int show_command(const std::vector<std::string>& args, CommandIo& io);
int check_command(const std::vector<std::string>& args, CommandIo& io);
int scores_command(const std::vector<std::string>& args, CommandIo& io);
int report_command(const std::vector<std::string>& args, CommandIo& io);
int import_command(const std::vector<std::string>& args, CommandIo& io);
int access_command(const std::vector<std::string>& args, CommandIo& io);
int master_password_command(const std::vector<std::string>& args, CommandIo& io);

}  // namespace velmar::tools
