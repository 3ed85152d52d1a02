// Built without the static runtime, only for the shipped-file check to refuse: exceptions and
// strings pull in libstdc++ and libgcc, the stack buffer the stack protector's libssp.
#include <cstdio>
#include <stdexcept>
#include <string>

int main(int argc, char**) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%d", argc);
  try {
    if (argc > 5) throw std::runtime_error(buffer);
  } catch (const std::exception& error) {
    std::puts(error.what());
  }
  return static_cast<int>(std::string(buffer).size());
}
