#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tch {

// The one way a text read from a file is quoted in a message.

// Characters of a quoted text shown before it is cut with "…".
inline constexpr std::size_t kQuotedCharacters = 60;

// A text for a refusal, in double quotes, as one printable line that cannot
// steer the terminal: C0 controls and DEL as \xNN, C1 controls, the
// bidirectional marks, embeddings, overrides and isolates and the line and
// paragraph separators as \uNNNN, a byte that breaks UTF-8 as \xNN. After
// `maxCharacters` characters the text is cut and ends in "…".
std::string QuotedForMessage(std::string_view text, std::size_t maxCharacters = kQuotedCharacters);

// A text as a conversion error quotes it ('%s'): whole, in single quotes, a
// NUL byte (which would end the message where it is shown) as U+FFFD.
std::string QuotedInError(std::string_view text);

}  // namespace tch
