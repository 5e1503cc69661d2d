/*
 * Holds back what is written until a line is whole or the stream is flushed, then escapes it and
 * passes it to the target stream.
 */
#include "cli/terminal_stream.h"

#include "text/quote.h"

namespace tch::cli {

TerminalSafeStream::TerminalSafeStream(std::ostream& target)
    : std::ostream(nullptr), buffer_(target) {
  // The base class is built before buffer_, so the buffer can be attached only here. This also
  // clears the error state that a null buffer sets.
  rdbuf(&buffer_);
}

// Sends on a last line that has no line feed, which would otherwise be lost.
TerminalSafeStream::~TerminalSafeStream() { buffer_.pubsync(); }

void TerminalSafeStream::Buffer::Pass(std::size_t length) {
  if (length == 0) return;
  target_ << TerminalSafeText(std::string_view(pending_).substr(0, length));
  pending_.erase(0, length);
}

TerminalSafeStream::Buffer::int_type TerminalSafeStream::Buffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  pending_ += traits_type::to_char_type(c);
  if (c == '\n') Pass(pending_.size());
  return c;
}

std::streamsize TerminalSafeStream::Buffer::xsputn(const char* s, std::streamsize n) {
  pending_.append(s, static_cast<std::size_t>(n));
  // Whole lines only, so that a character written in two pieces stays one.
  if (const std::size_t end = pending_.rfind('\n'); end != std::string::npos) Pass(end + 1);
  return n;
}

int TerminalSafeStream::Buffer::sync() {
  Pass(pending_.size());
  target_.flush();
  return target_ ? 0 : -1;
}

}  // namespace tch::cli
