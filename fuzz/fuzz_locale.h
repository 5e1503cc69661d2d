#pragma once

// The process locale of the fuzz targets: a comma-decimal one, as on the
// users' desktops (the desktop application takes LANG into the process), so
// that a number text that came to depend on the locale shows up here.

#include <locale.h>
#include <stdlib.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <stdexcept>

namespace tch::fuzz {

// Sets the C and C++ global locales to ru_RU.UTF-8, or de_DE.UTF-8 where
// that is missing; stays in C, with a note, when neither is installed.
inline void UseCommaDecimalLocale() {
  for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8"}) {
    try {
      std::locale::global(std::locale(name));
      return;
    } catch (const std::runtime_error&) {
    }
  }
  std::fprintf(stderr,
               "note: neither ru_RU.UTF-8 nor de_DE.UTF-8 is installed "
               "(scripts/setup.sh makes them); fuzzing in the C locale\n");
}

// The "C" locale for the targets' own reference conversions.
inline locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  return c;
}

}  // namespace tch::fuzz
