#pragma once

#include <memory>
#include <optional>
#include <streambuf>
#include <string>

#include "io/output_file.h"

namespace tch::io {

// The buffer of an output stream whose bytes go to an OutputFile: a report
// written as a stream reaches the file by the same policy as one written
// whole. The first failure is kept (the stream then goes bad) for the
// caller to report with its reason.
class WriteBuffer : public std::streambuf {
 public:
  explicit WriteBuffer(OutputFile& file);
  ~WriteBuffer() override;

  // What went wrong, once something did.
  const std::optional<WriteError>& failure() const { return failure_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool Drain();

  OutputFile& file_;
  std::unique_ptr<char[]> buffer_;
  std::optional<WriteError> failure_;
};

// The reason the stream `out` went bad when its buffer is a WriteBuffer,
// else nothing.
const std::optional<WriteError>* WriteFailureOf(const std::ostream& out);

}  // namespace tch::io
