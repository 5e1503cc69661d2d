#include "report/explain_report.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "text/utf8.h"

namespace tch::report {
namespace {

constexpr std::size_t kWidth = 80;
constexpr std::string_view kIndent = "     ";  // under the text after the clause number

// Appends `text` after `prefix`, wrapped at blanks; continuation lines are
// indented four columns deeper than the text. A word wider than a line stays
// whole.
void AppendWrapped(std::string& out, const std::string& prefix, std::string_view text) {
  // A line that fits is the line as it stands (most lines of a long route).
  if (DisplayWidth(prefix) + DisplayWidth(text) <= kWidth) {
    const std::size_t start = out.size();
    out += prefix;
    out += text;
    const std::size_t kept = out.find_last_not_of(' ');
    out.resize(kept == std::string::npos || kept < start ? start : kept + 1);
    out += '\n';
    return;
  }
  std::size_t leading = 0;
  while (leading < text.size() && text[leading] == ' ') ++leading;
  const std::string continuation = prefix + std::string(leading + 4, ' ');
  std::string line = prefix;
  std::size_t lineWidth = DisplayWidth(line);
  bool first = true;
  while (!text.empty()) {
    std::size_t end = text.find(' ', leading);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(0, end);
    const std::size_t candidateWidth = lineWidth + DisplayWidth(word);
    if (!first && candidateWidth > kWidth) {
      out += line.substr(0, line.find_last_not_of(' ') + 1) + '\n';
      line = continuation + std::string(word.substr(word.find_first_not_of(' ')));
      lineWidth = DisplayWidth(line);
    } else {
      line += word;
      lineWidth = candidateWidth;
    }
    first = false;
    text.remove_prefix(end);
    if (!text.empty()) {
      text.remove_prefix(1);
      line += ' ';
      ++lineWidth;
    }
    leading = 0;
  }
  out += line.substr(0, line.find_last_not_of(' ') + 1) + '\n';
}

}  // namespace

void AppendExplanation(std::string& out, const ExplanationTrace& trace, Clause clause,
                       const std::function<void()>& pass) {
  const ClauseExplanation* explanation = trace.Find(clause);
  if (explanation == nullptr) return;
  out += std::string(kIndent) + "Как получено:\n";
  const std::string prefix = std::string(kIndent) + "  ";
  ForEachExplanationLine(*explanation, [&](const std::string& line) {
    AppendWrapped(out, prefix, line);
    if (pass) pass();
  });
  out += '\n';
}

void AddExplanations(nlohmann::ordered_json& report) { report["explanations"] = nullptr; }

}  // namespace tch::report
