/*
 * Hands the command line to program_main and returns its result as the exit status.
 */
#include "shell/entry.h"

int main(int argc, char** argv) { return velmar::program_main(argc, argv); }
