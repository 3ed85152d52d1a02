// UTF-16 to UTF-8 for readable test records and failure messages.
#pragma once

#include <string>
#include <string_view>

#include "printerdata/utf8.h"

namespace testing_support {

inline std::string Utf8(std::u16string_view text) { return printerdata::ToUtf8(text); }

}  // namespace testing_support
