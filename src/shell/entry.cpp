#include "shell/entry.h"

namespace velmar {

int program_main(int, char**) { return 0; }

}  // namespace velmar
