/*
 * Prints the broken invariant with its file and line to stderr, then aborts the process.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_check.h"

namespace fuzz {

void CheckFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
  std::abort();
}

}  // namespace fuzz
