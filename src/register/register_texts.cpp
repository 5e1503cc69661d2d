#include "register/register_texts.h"

#include "protocol/verdict.h"
#include "register/register_records.h"

namespace tch::reg {

std::string ShownDate(std::string_view isoDate) {
  if (isoDate.size() != 10 || isoDate[4] != '-' || isoDate[7] != '-') return std::string(isoDate);
  return std::string(isoDate.substr(8, 2)) + "." + std::string(isoDate.substr(5, 2)) + "." +
         std::string(isoDate.substr(0, 4));
}

std::string_view VerdictWordsOf(std::string_view stored) {
  if (stored == kValueMet) return protocol::VerdictWords(protocol::VerdictKind::kMet);
  if (stored == kValueFailed) return protocol::VerdictWords(protocol::VerdictKind::kFailed);
  if (stored == kValueNoNorm) return protocol::VerdictWords(protocol::VerdictKind::kNoNorm);
  if (stored == kValueUnreadable) return protocol::VerdictWords(protocol::VerdictKind::kUnreadable);
  if (stored.empty()) return "не измерялся";
  return stored;
}

}  // namespace tch::reg
