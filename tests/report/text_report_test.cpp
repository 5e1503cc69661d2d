/*
 * Checks how a run's results are rendered as JSON and as plain text. The JSON tests go through two
 * small helpers: one escapes a single string, the other turns a filled result sheet, its messages
 * and an optional error into a norm sheet and then into the report. The text test hands a run
 * outcome to the writer directly. Expectations compare exact bytes or whole lines, so spacing,
 * commas and line ends are part of what is fixed here.
 */
#include "report/text_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "norms/result_sheet.h"
#include "report/json_cell_order.h"
#include "report/json_line_writer.h"
#include "report/norm_sheet.h"
#include "report/sheet_writers.h"
#include "text/utf8.h"

namespace tch::report {
namespace {

// A JSON string literal of `text` as the JSON reports write it.
std::string JsonString(std::string_view text) {
  std::string written;
  AppendJsonString(written, text);
  return written;
}

// The JSON report of a run that left `sheet`, `messages` and `error`.
std::string JsonReportOf(const ResultSheet& sheet, std::vector<std::string> messages,
                         std::optional<std::string> error) {
  const RunRecord record{std::move(messages), std::move(error), std::nullopt, {}, {}};
  return JsonReport(BuildNormSheet({sheet, record, {}, std::nullopt, {}, "", ""}));
}

TEST(JsonString, EscapesQuotesBackslashesAndControlCharacters) {
  EXPECT_EQ(JsonString(""), "\"\"");
  EXPECT_EQ(JsonString("a\"b\\c/d"), "\"a\\\"b\\\\c/d\"");
  EXPECT_EQ(JsonString("\n\r\t\b\f"), "\"\\n\\r\\t\\b\\f\"");
  // The length 4 is given because the bytes include a NUL, at which a plain literal would be cut:
  // 0x01, 0x1F, 0x00 and x.
  EXPECT_EQ(JsonString(std::string("\x01\x1F\0x", 4)), "\"\\u0001\\u001f\\u0000x\"");
  // JSON does not require DEL to be escaped, so it passes as it is.
  EXPECT_EQ(JsonString("\x7F"), "\"\x7F\"");
}

TEST(JsonString, PassesValidUtf8AndReplacesEveryOtherByte) {
  // Cyrillic, the no-break space of grouped numbers, a 4-byte character.
  EXPECT_EQ(JsonString("1\xC2\xA0"
                       "000,00 дБ \xF0\x9F\x93\x9E"),
            "\"1\xC2\xA0"
            "000,00 дБ \xF0\x9F\x93\x9E\"");
  // U+FFFD in UTF-8. One stands for each refused byte, not for each broken sequence, so the three
  // bytes of a surrogate give three.
  const std::string fffd = "\xEF\xBF\xBD";
  EXPECT_EQ(JsonString("\xC4"), "\"" + fffd + "\"");                        // Windows-1251 Д
  EXPECT_EQ(JsonString("a\xD0"), "\"a" + fffd + "\"");                      // cut sequence
  EXPECT_EQ(JsonString("\xC0\xAF"), "\"" + fffd + fffd + "\"");             // overlong
  EXPECT_EQ(JsonString("\xED\xA0\x80"), "\"" + fffd + fffd + fffd + "\"");  // surrogate
  // These four bytes would decode to U+110000, one past the last code point U+10FFFF.
  EXPECT_EQ(JsonString("\xF4\x90\x80\x80"), "\"" + fffd + fffd + fffd + fffd + "\"");
  EXPECT_EQ(JsonString("\xE0\x80\x80"), "\"" + fffd + fffd + fffd + "\"");
}

TEST(JsonReport, ListsEveryResultCellInCatalogueOrder) {
  ResultSheet sheet;
  sheet.SetText(Cell::kResponseExcess300, "0,90");
  sheet.SetText(Cell::kParasiticModulationSecond, "51");
  const std::string json =
      JsonReportOf(sheet, {"Файл \"DATA\\A_CH_H\\P1T2.TXT\" не найден!"}, "Range check error");
  std::size_t at = 0;
  for (std::string_view cell : test::kJsonCellOrder) {
    // The search starts at the previous hit, so a cell standing before its predecessor in the
    // report is not found. The quotes keep StaticText1 from matching StaticText10.
    const std::size_t found = json.find("\"" + std::string(cell) + "\": ", at);
    ASSERT_NE(found, std::string::npos) << cell;
    at = found;
  }
  EXPECT_NE(json.find("\"StaticText1\": \"0,90\","), std::string::npos);
  EXPECT_NE(json.find("\"StaticText10\": \"\","), std::string::npos);
  // No comma before the line end: this is the last cell of its list.
  EXPECT_NE(json.find("\"StaticText87\": \"51\"\n"), std::string::npos);
  const std::string cells = json.substr(0, json.find("\"messages\""));
  EXPECT_EQ(cells.find("StaticText18"), std::string::npos);  // fixed cells are not listed
  EXPECT_NE(
      json.find("\"messages\": [\n    \"Файл \\\"DATA\\\\A_CH_H\\\\P1T2.TXT\\\" не найден!\"\n  ]"),
      std::string::npos);
  EXPECT_NE(json.find("\"error\": \"Range check error\",\n  \"error_detail\": null,\n"),
            std::string::npos);

  const std::string cleanJson = JsonReportOf(sheet, {}, std::nullopt);
  EXPECT_NE(cleanJson.find("\"messages\": [],\n  \"error\": null,\n  \"error_detail\": null,\n"),
            std::string::npos);
}

TEST(TextReport, FitsEightyColumnsAndAlignsTheFrequencyTables) {
  ResultSheet sheet;
  // The value is 8 columns wide but 9 bytes long, as the no-break space takes two bytes; padding
  // counted in bytes would shift the columns. The literal is split because the zeros after A0
  // would be read as more hex digits.
  for (Cell cell : ResultCells())
    sheet.SetText(cell,
                  "1\xC2\xA0"
                  "000,00");
  sheet.SetText(Cell::kResponseExcess600, "-0,5");
  sheet.SetText(Cell::kResponseDecrease, "0,9");
  RunOutcome outcome{sheet,
                     {"Файл \"data\\G_V_P\\p1t12.txt\" не найден!"},
                     "'1.5' is not a valid floating point value"};
  const std::string text = TextReport(outcome);
  std::istringstream lines(text);
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line)) {
    EXPECT_LE(DisplayWidth(line), 80u) << line;
    EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
    all.push_back(line);
  }
  auto has = [&](const std::string& wanted) {
    return std::find(all.begin(), all.end(), wanted) != all.end();
  };
  // Right-aligned under "Превышение, дБ" and "Cнижение, дБ" (Latin C).
  EXPECT_TRUE(has("  Частота, Гц   Превышение, дБ   Cнижение, дБ"));
  // The columns end at 13, 30 and 45, so 13 blanks and the 4 characters of -0,5 fill positions 14
  // to 30. The empty third cell leaves no trailing blanks.
  EXPECT_TRUE(has("          600             -0,5"));
  EXPECT_TRUE(has("         1020                0"));
  EXPECT_TRUE(has("     300–3400                             0,9"));
  EXPECT_TRUE(has("  Частота, Гц   Превышение, мс   Cнижение, мс"));
  EXPECT_TRUE(has("         1900                0              0"));
  EXPECT_TRUE(
      has("         3400         1\xC2\xA0"
          "000,00       1\xC2\xA0"
          "000,00"));
  EXPECT_TRUE(has("2.5  Среднеминутное значение псофометрической мощности шума, пВтОп"));
  // This line is 72 columns wide; the next word needs 14 more with its blank, which would pass 80,
  // so it wraps under the title. The doubled blank inside the title is kept.
  EXPECT_TRUE(has("2.7  Защищенность от внятных переходных влияний между прямым и  обратным"));
  EXPECT_TRUE(has("     направлениями передачи, дБ"));
  EXPECT_TRUE(has("3.4  АХ (только  для каналов ТТ)"));
  EXPECT_TRUE(
      has("     по продукту 2 f1 - f2   1\xC2\xA0"
          "000,00"));
  EXPECT_TRUE(
      has("     1\xC2\xA0"
          "000,00   1\xC2\xA0"
          "000,00"));  // 3.6, two values
  EXPECT_TRUE(has("3.14  Дрожание фазы"));
  EXPECT_TRUE(has("  Файл \"data\\G_V_P\\p1t12.txt\" не найден!"));
  EXPECT_EQ(all.back(), "Расчёт прерван ошибкой: '1.5' is not a valid floating point value");
  EXPECT_TRUE(has("Дополнительные  характеристики  канала"));

  RunOutcome clean{sheet, {}, std::nullopt};
  const std::string cleanText = TextReport(clean);
  EXPECT_EQ(cleanText.find("Сообщения"), std::string::npos);
  // Checked on the whole text, because getline drops the final line end.
  EXPECT_TRUE(cleanText.ends_with("Расчёт выполнен полностью.\n"));
}

}  // namespace
}  // namespace tch::report
