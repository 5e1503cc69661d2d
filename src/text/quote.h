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

// Characters of a file name shown in a heading or a report before it is cut.
inline constexpr std::size_t kShownFileNameCharacters = 1024;

// The same text escaped and cut, without the quotes: a file name in a
// heading ("==> name <=="), a text shown in its place.
std::string EscapedForTerminal(std::string_view text, std::size_t maxCharacters);

// A whole report or message for the terminal: every line as EscapedForTerminal
// escapes it, uncut, the line feeds and tabs kept.
std::string TerminalSafeText(std::string_view text);

// A text as a conversion error quotes it ('%s'): whole, in single quotes, a
// NUL byte (which would end the message where it is shown) as U+FFFD.
std::string QuotedInError(std::string_view text);

}  // namespace tch
