/*
 * Converts CP936 bytes to UTF-16 with iconv, opening a converter for each call and closing it in
 * its destructor. Output passes through a scratch buffer as little-endian byte pairs that are
 * assembled into char16_t. The loop resumes after E2BIG and replaces an unconvertible byte with
 * U+FFFD, stepping one byte past it. It gives up on any other error.
 */
#include <iconv.h>

#include <cerrno>
#include <vector>

#include "platform/ansi_text.h"

namespace platform {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

class Converter {
 public:
  Converter() : handle_(iconv_open("UTF-16LE", "CP936")) {}
  ~Converter() {
    if (Ok()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  // iconv_open signals failure with (iconv_t)-1, so only a real handle is closed.
  bool Ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Handle() const { return handle_; }

 private:
  iconv_t handle_;
};

}  // namespace

std::optional<std::u16string> AnsiToUtf16(std::string_view text) {
  Converter converter;
  if (!converter.Ok()) return std::nullopt;
  std::u16string out;
  // Every input byte gives at most one UTF-16 unit in this code page.
  std::vector<char> buffer(text.size() * 2 + 4);
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  while (inLeft > 0) {
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    const std::size_t done = iconv(converter.Handle(), &in, &inLeft, &outPtr, &outLeft);
    // Captured at once, before the appends below can change errno.
    const int error = errno;
    const auto written = static_cast<std::size_t>(outPtr - buffer.data());
    // Low byte first, because UTF-16LE was requested: bytes 0x2D 0x4E become U+4E2D.
    for (std::size_t i = 0; i + 1 < written; i += 2) {
      out.push_back(static_cast<char16_t>(static_cast<unsigned char>(buffer[i]) |
                                          static_cast<unsigned char>(buffer[i + 1]) << 8));
    }
    // A result other than -1 means iconv consumed the whole input.
    if (done != static_cast<std::size_t>(-1)) break;
    if (error == E2BIG) continue;
    // Like the Windows conversion without flags: a byte with no character is replaced, not fatal.
    if (error != EILSEQ && error != EINVAL) return std::nullopt;
    out.push_back(kReplacement);
    // Skips exactly one byte. EINVAL marks an incomplete sequence at the end, so replacing one of
    // its bytes lets the loop finish the rest.
    ++in;
    --inLeft;
  }
  return out;
}

}  // namespace platform
