// A message sink for targets that only need to know what was shown.
#pragma once

#include <string>
#include <vector>

#include "ui/window_ops.h"

namespace fuzz {

class MessageCounter : public ui::MessageSink {
 public:
  int count = 0;
  std::vector<std::u16string> texts;
  void AppMessage(std::u16string_view text) override {
    ++count;
    texts.emplace_back(text);
  }
};

}  // namespace fuzz
