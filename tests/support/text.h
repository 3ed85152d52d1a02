// UTF-16 to UTF-8 for readable test records and failure messages.
#pragma once

#include <string>
#include <string_view>

#include "base/utf8.h"

namespace testing_support {

inline std::string Utf8(std::u16string_view text) { return base::ToUtf8(text); }

}  // namespace testing_support
