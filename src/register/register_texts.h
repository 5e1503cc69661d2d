#pragma once

#include <string>
#include <string_view>

namespace tch::reg {

// "18.12.2026" of "2026-12-18"; any other text as it is.
std::string ShownDate(std::string_view isoDate);

// The verdict of a session or of a value in words: "норма выполнена",
// "норма не выполнена", "нет нормы", "норма не прочитана"; "не измерялся"
// for a channel never measured (no verdict stored).
std::string_view VerdictWordsOf(std::string_view stored);

}  // namespace tch::reg
