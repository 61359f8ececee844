// What the fuzz targets assert. A property that does not hold aborts, and
// libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "platform/result.h"

namespace velmar::fuzz {

inline void check(bool ok) {
  if (!ok) std::abort();
}

// A result that must be good: its error, if any, is printed first.
template <typename T>
void check_ok(const platform::Result<T>& result) {
  if (!result) std::fprintf(stderr, "%s\n", result.error().message.c_str());
  check(result.ok());
}

}  // namespace velmar::fuzz
