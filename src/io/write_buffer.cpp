/*
 * Gathers a stream's bytes in a 64 KiB block and passes the block to the OutputFile when it fills,
 * on a flush and on destruction. A thrown WriteError is kept and becomes a stream failure.
 */
#include "io/write_buffer.h"

#include <ostream>

namespace tch::io {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

// The buffer is left unfilled: only the bytes put into it are read.
WriteBuffer::WriteBuffer(OutputFile& file)
    : file_(file), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {
  setp(buffer_.get(), buffer_.get() + kBufferSize);
}

WriteBuffer::~WriteBuffer() { Drain(); }

bool WriteBuffer::Drain() {
  const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
  // Reset before the write, so the pending bytes are given up if it fails; after a first failure
  // later bytes are dropped here too and the file is not touched again.
  setp(buffer_.get(), buffer_.get() + kBufferSize);
  if (failure_) return false;
  try {
    file_.Write(std::string_view(buffer_.get(), pending));
  } catch (const WriteError& error) {
    failure_ = error;
    return false;
  }
  return true;
}

WriteBuffer::int_type WriteBuffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int WriteBuffer::sync() { return Drain() ? 0 : -1; }

const std::optional<WriteError>* WriteFailureOf(const std::ostream& out) {
  if (const auto* buffer = dynamic_cast<const WriteBuffer*>(out.rdbuf())) return &buffer->failure();
  return nullptr;
}

}  // namespace tch::io
