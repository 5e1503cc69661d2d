#pragma once

// What the fuzz targets share: failing a check, and quoting a text the way
// a conversion error quotes it.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/quote.h"

namespace tch::fuzz {

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n", what.c_str());
  std::abort();
}

// The text as a message quotes it: a NUL byte as U+FFFD.
inline std::string Quoted(const std::string& text) { return tch::QuotedInError(text); }

}  // namespace tch::fuzz
