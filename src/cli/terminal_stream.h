#pragma once

#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>

namespace tch::cli {

// A stream for standard error whose lines reach the terminal escaped as
// TerminalSafeText escapes them: a file name, a key of a measurements file or
// a table field quoted in a message cannot steer the terminal. A line goes on
// at its line feed or at a flush.
class TerminalSafeStream : public std::ostream {
 public:
  explicit TerminalSafeStream(std::ostream& target);
  ~TerminalSafeStream() override;

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(std::ostream& target) : target_(target) {}
    // Passes the first `length` bytes held on, escaped.
    void Pass(std::size_t length);

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

   private:
    std::ostream& target_;
    std::string pending_;
  };
  Buffer buffer_;
};

}  // namespace tch::cli
