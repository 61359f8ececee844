// The TOML parser's own code, compiled once into the programs instead of
// linked from its shared library: a C++ shared library costs every start of
// the program thousands of symbol lookups in the dynamic loader.
#define TOML_IMPLEMENTATION
#include <toml++/toml.h>
