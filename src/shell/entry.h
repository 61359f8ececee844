// Program entry: parses the command line, sets up the platform (terminal,
// drives, clock, printer) and runs the program until it ends.
#pragma once

namespace velmar {

int program_main(int argc, char** argv);

}  // namespace velmar
