// Text for a person or a script on the standard streams.
#pragma once

#include <string_view>

namespace platform {

// Writes UTF-8 text to standard output or standard error. A Windows console gets it as UTF-16,
// so Chinese shows whatever the console's code page; a pipe or a file gets the UTF-8 bytes.
void WriteStdout(std::string_view utf8);
void WriteStderr(std::string_view utf8);

}  // namespace platform
