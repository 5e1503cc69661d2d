// The CLI's text report as the results window lays it out: every value under
// its own label, and lines wrapped to fill 80 columns.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "norms/result_sheet.h"
#include "report/json_cell_order.h"
#include "report/json_line_writer.h"
#include "report/norm_sheet.h"
#include "report/sheet_writers.h"
#include "report/text_report.h"
#include "text/utf8.h"

namespace tch::report {
namespace {

// Every result cell holds a text of its own: "v" and the number of its
// control name ("v60" in StaticText60).
void SetDistinctTexts(ResultSheet& sheet) {
  for (Cell cell : ResultCells())
    sheet.SetText(cell,
                  "v" + std::string(ControlName(cell).substr(std::string("StaticText").size())));
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The whole report, written out, so that a value shown under another clause,
// a row or a column of a frequency table taking its neighbour's value, or the
// two values of a clause swapped, all show.
TEST(TextReport, ShowsEveryCellUnderItsOwnLabel) {
  ResultSheet sheet;
  SetDistinctTexts(sheet);
  const std::string expected =
      "Расчётные нормы\n"
      "===============\n"
      "\n"
      "АЧХ и ГВП\n"
      "---------\n"
      "\n"
      "2.4  Частотная характеристика остаточного затухания\n"
      "\n"
      "  Частота, Гц   Превышение, дБ   Cнижение, дБ\n"
      "          300               v1\n"
      "          400               v2\n"
      "          600               v3\n"
      "         1020                0\n"
      "         1200               v4\n"
      "         1600               v5\n"
      "         2000               v6\n"
      "         2600               v7\n"
      "         3000               v8\n"
      "         3400               v9\n"
      "     300–3400                             v10\n"
      "\n"
      "3.8  ГВП\n"
      "\n"
      "  Частота, Гц   Превышение, мс   Cнижение, мс\n"
      "          300              v40            v46\n"
      "          400              v41            v58\n"
      "          500              v42            v59\n"
      "          600              v43            v74\n"
      "          800              v44            v75\n"
      "         1000              v45            v76\n"
      "         1400              v47            v77\n"
      "         1600              v48            v78\n"
      "         1900                0              0\n"
      "         2200              v50            v80\n"
      "         2400              v51            v81\n"
      "         2800              v52            v82\n"
      "         3000              v53            v83\n"
      "         3200              v54            v84\n"
      "         3300              v55            v85\n"
      "         3400              v56            v86\n"
      "\n"
      "Основные  характеристики  канала\n"
      "--------------------------------\n"
      "\n"
      "2.5  Среднеминутное значение псофометрической мощности шума, пВтОп\n"
      "     v60\n"
      "\n"
      "2.6  Превышение уровеня псофометрической мощности шума при \"разовых\" измерениях\n"
      "     v61\n"
      "\n"
      "2.7  Защищенность от внятных переходных влияний между прямым и  обратным\n"
      "     направлениями передачи, дБ\n"
      "     v62\n"
      "\n"
      "2.9  Защищенность сигнала от псофометрической мощности сопровождающих помех, дБ\n"
      "     v63\n"
      "\n"
      "Дополнительные  характеристики  канала\n"
      "--------------------------------------\n"
      "\n"
      "3.2  Уровень среднеминутной невзвешенной мощности шума, пВтО\n"
      "     v64\n"
      "\n"
      "3.3  Превышение при \"разовых\" измерениях\n"
      "     v65\n"
      "\n"
      "3.4  АХ (только  для каналов ТТ)\n"
      "     v66\n"
      "\n"
      "3.5  Коэффициенты нелинейных искажений (только для каналов ТТ)\n"
      "     суммарный               v67\n"
      "     по 3-й гармонике        v68\n"
      "     по продукту 2 f1 - f2   v69\n"
      "\n"
      "3.6  Защищенность от продуктов паразитной модуляции, дБ\n"
      "     v70   v87\n"
      "\n"
      "3.7  Измерение частоты, Гц\n"
      "     v71\n"
      "\n"
      "3.10  ИП, КП (СА, СФ) для сеансов с превышением, %\n"
      "     v72\n"
      "\n"
      "3.14  Дрожание фазы\n"
      "     v73\n"
      "\n"
      "Расчёт выполнен полностью.\n";
  EXPECT_EQ(TextReport(RunOutcome{sheet, {}, std::nullopt}), expected);
}

// A line is filled up to exactly 80 columns (counted in characters, the
// Cyrillic letters taking two bytes each) before the next word wraps; one
// column more moves the last word to the next line, under the text.
TEST(TextReport, WrapsALineThatFillsEightyColumnsNoEarlier) {
  ResultSheet sheet;
  std::string eighty = "  абвгде";                  // as a message line: 2 + 6 columns
  for (int i = 0; i < 12; ++i) eighty += " абвгд";  // 12 × 6 more: 80
  ASSERT_EQ(DisplayWidth(eighty), 80u);
  struct Case {
    std::string message;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {eighty.substr(2), {eighty}},
      {eighty.substr(2) + " хвост", {eighty, "     хвост"}},
      {"ж" + eighty.substr(2) + " хвост",
       {"  ж" + eighty.substr(2, eighty.size() - 2 - std::string(" абвгд").size()),
        "     абвгд хвост"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> all =
        Lines(TextReport(RunOutcome{sheet, {c.message}, std::nullopt}));
    auto at = std::find(all.begin(), all.end(), "Сообщения:");
    ASSERT_NE(at, all.end());
    const std::vector<std::string> shown(at + 1, at + 1 + static_cast<long>(c.lines.size()));
    EXPECT_EQ(shown, c.lines) << c.message;
    EXPECT_EQ(*(at + 1 + static_cast<long>(c.lines.size())), "") << c.message;
  }
}

// The JSON report read back: the cells in the order written out in
// json_cell_order.h, each with its own text, then the messages and the error.
TEST(JsonReport, ListsTheCellsInTheirWrittenOutOrderWithTheirTexts) {
  ResultSheet sheet;
  SetDistinctTexts(sheet);
  const RunRecord record{{"первое", "второе"}, "ошибка", std::nullopt, {}, {}};
  const nlohmann::ordered_json report = JsonReportObject(
      BuildNormSheet({sheet, record, {}, std::nullopt, {}, "", ""}), RouteMember::kInTree);
  std::vector<std::string> members;
  for (const auto& [key, value] : report.items()) members.push_back(key);
  members.resize(std::min<std::size_t>(members.size(), 4));
  EXPECT_EQ(members, (std::vector<std::string>{"cells", "messages", "error", "error_detail"}));
  const nlohmann::ordered_json& cells = report.at("cells");
  ASSERT_EQ(cells.size(), test::kJsonCellOrder.size());
  std::size_t i = 0;
  for (const auto& [key, value] : cells.items()) {
    const std::string_view expected = test::kJsonCellOrder[i++];
    EXPECT_EQ(key, expected);
    EXPECT_EQ(value, "v" + std::string(expected.substr(std::string("StaticText").size())));
  }
  EXPECT_EQ(report.at("messages"), (nlohmann::ordered_json{"первое", "второе"}));
  EXPECT_EQ(report.at("error"), "ошибка");
}

// Bytes that are not valid UTF-8 reach the JSON as U+FFFD, one for each byte
// of a broken sequence cut short, so that the report always parses.
TEST(JsonString, ReplacesACutSequenceAndKeepsWhatFollows) {
  const auto JsonString = [](std::string_view text) {
    std::string written;
    AppendJsonString(written, text);
    return written;
  };
  const std::string fffd = "\xEF\xBF\xBD";
  EXPECT_EQ(JsonString("\xE0\xA0x"), "\"" + fffd + "x\"");
  EXPECT_EQ(JsonString("a\xF0\x9F\x93"), "\"a" + fffd + "\"");
  EXPECT_EQ(nlohmann::json::parse(JsonString("\xC4\xFF\xE0\xA0")), fffd + fffd + fffd);
}

}  // namespace
}  // namespace tch::report
