// Invariants a fuzz target asserts. Under libFuzzer a broken one aborts, so the input is saved
// as a crash; when the saved inputs replay as ordinary tests it fails the test instead.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {
void CheckFailed(const char* condition, const char* file, int line);
}  // namespace fuzz

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::fuzz::CheckFailed(#condition, __FILE__, __LINE__))

// Every target defines this; libFuzzer calls it, and so does the replay test.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
