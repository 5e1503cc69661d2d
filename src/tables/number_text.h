#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tch {

// Texts of numbers follow the Russian conventions the norm tables are written
// for, whatever the system locale: decimal comma, and a no-break space
// (U+00A0) between groups of thousands.
inline constexpr std::string_view kThousandsSeparator = "\xC2\xA0";

// The display format "#,##0.00": the exact value rounded to the nearest
// hundredth, a half away from zero; grouped integer digits, a comma, two
// decimals. A float argument is widened exactly; extended-precision values
// are passed as long double and rounded only here.
std::string FormatDisplay(long double value);

// A whole number grouped by thousands as FormatDisplay groups it, without
// decimals: "2 360" (a no-break space between the groups).
std::string GroupedInteger(std::int64_t value);

// The value text of clauses 2.4 (mixed case) and 3.6: comma, two decimals,
// no grouping; -0,00 for a small negative value.
std::string FormatNormValue(float value);

// Reads back a displayed text (clause 2.5): digits before and after the first
// comma, every other character skipped; no sign. Never fails.
float ParseShownNumber(std::string_view text);

// A computed norm value stored in single precision; a result that single
// precision cannot hold raises "Floating point overflow" (or "Invalid
// floating point operation" for one that is not a number) instead of
// reaching a cell as INF.
float ToSingle(long double value);
// The same check for a value kept at extended precision.
long double CheckedExtended(long double value);

// Decimal text to single precision, as the norm tables' numeric fields are
// converted: optional sign, digits with an optional decimal comma, optional
// exponent; no grouping, no blanks. Anything else, an empty text, or a value
// that is not finite in single precision raises "'%s' is not a valid floating
// point value".
float StrToFloat(std::string_view text);

}  // namespace tch
