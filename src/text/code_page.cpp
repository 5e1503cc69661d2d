/*
 * Runs both directions of the Windows-1251 and UTF-8 conversion through one iconv loop. The
 * wrappers differ in what they pass as the replacement: Cp1251ToUtf8 gives one and carries on past
 * a bad byte, Utf8ToCp1251 gives null and stops there. The descriptor is opened and closed within
 * one call, so no conversion state is shared.
 */
#include "text/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <string>
#include <vector>

#include "text/error.h"
#include "text/messages.h"

namespace tch {

bool ConvertCodePage(const char* to, const char* from, std::string_view in, std::string& out,
                     const char* replacement) {
  out.clear();
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    throw Error(messages::NoCodePageConversion(from, to, messages::SystemReason(errno)));
  }
  char* inPtr = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  std::vector<char> buffer(4096);
  bool ok = true;
  while (inLeft > 0) {
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    out.append(buffer.data(), outPtr - buffer.data());
    if (rc != static_cast<std::size_t>(-1)) continue;
    // E2BIG means the buffer is full: its bytes are already in `out` and iconv has advanced the
    // input, so the next pass resumes there.
    if (errno == E2BIG) continue;
    if (replacement == nullptr) {
      ok = false;
      break;
    }
    out += replacement;
    ++inPtr;
    --inLeft;
  }
  iconv_close(cd);
  return ok;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
  bool ascii = true;
  for (unsigned char c : bytes) ascii = ascii && c < 0x80;
  if (ascii) return std::string(bytes);
  std::string out;
  ConvertCodePage("UTF-8", "CP1251", bytes, out, "\xEF\xBF\xBD");
  return out;
}

bool Utf8ToCp1251(std::string_view utf8, std::string& out) {
  return ConvertCodePage("CP1251", "UTF-8", utf8, out, nullptr);
}

}  // namespace tch
