// What a norm table, the illustrative marker or a file name holds reaches no
// output as a payload: no formula for a spreadsheet, no sequence that steers
// a terminal, no character that breaks the XHTML sheet or UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_program.h"
#include "report/python_check.h"
#include "support/fixtures.h"
#include "text/utf8.h"

namespace tch {
namespace {

using test::ProgramRun;
using test::RunCliProcess;

const std::string kTwoStations =
    "21153;Оконечная;ТЧ;;СИП-60;К-60;250\n"
    "21154;Оконечная;ТЧ;СИП-60;;;0\n";

// Field 1 of the lines (the reader trims controls at a field's ends, so
// they stand inside) of the clause 2.4 table of the route's equipment
// (UTF-8), each copied verbatim into a cell of the frequency response; a
// table field ends at ';', so the formula's own is a ','.
const std::vector<std::string> kPayloads = {
    "=HYPERLINK(\"http://x.invalid\",\"x\")",
    "@SUM(A1:A9)",
    "+1+2",
    "-2,20",
    "a\x1B]0:owned\x07q",
    "c\x1B[2J\x01z",
    "\xE2\x80\xAEtxt.exe",
    "-1+1",
    "+1 234,50",
};

class Payloads : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string table = "\xEF\xBB\xBF";
    for (const std::string& text : kPayloads) table += text + ";x;\r\n";
    table += "0,5;2,5;\r\n";  // the whole band's decrease
    data.Write("DATA/A_CH_H/P1T2.TXT", table);
    // The marker's words: a formula, a terminal title and bytes that break
    // UTF-8.
    data.Write("DATA/ILLUSTRATIVE", "illustrative\n=1+1 \x1B]0;x\x07 \xFF\xFE end\n");
    dir.Write("route.csv", kTwoStations);
    dir.Write("\x1B[31mred.csv", kTwoStations);
  }

  ProgramRun Run(const std::vector<std::string>& options,
                 const std::string& routeFile = "route.csv") const {
    std::vector<std::string> args = options;
    args.insert(args.end(), {"--data-root", data.root().string(), routeFile});
    return RunCliProcess(dir.root(), args);
  }

  test::TempDataDir data;
  test::TempDataDir dir;
};

bool HoldsTerminalControl(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) return true;
    if (text.compare(i, 3, "\xE2\x80\xAE") == 0) return true;
  }
  return false;
}

TEST_F(Payloads, CsvPrefixesEveryFieldASpreadsheetWouldTakeForAFormula) {
  const ProgramRun run = Run({"--format", "csv"});
  ASSERT_EQ(run.status, 1) << run.err;
  // The fields of the cells' rows (clause;row;frequency;text;unit).
  const std::vector<std::string> expected = {"\"'=HYPERLINK(\"\"http://x.invalid\"\",\"\"x\"\")\"",
                                             "'@SUM(A1:A9)",
                                             "'+1+2",
                                             "-2,20",
                                             "a\x1B]0:owned\x07q",
                                             "c\x1B[2J\x01z",
                                             "\xE2\x80\xAEtxt.exe",
                                             "'-1+1",
                                             "+1 234,50"};
  ASSERT_EQ(kPayloads.size(), expected.size());
  for (std::size_t i = 0; i < kPayloads.size(); ++i)
    EXPECT_NE(run.out.find(";" + expected[i] + ";"), std::string::npos) << kPayloads[i] << "\n"
                                                                        << run.out;
  // The marker's words: the formula prefixed, the broken bytes replaced.
  EXPECT_NE(run.out.find("Примечание;\"'=1+1 "), std::string::npos) << run.out;
  EXPECT_TRUE(IsValidUtf8(run.out));
}

TEST_F(Payloads, TextReportExplanationsAndMessagesCannotSteerTheTerminal) {
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{}, {"--explain"}, {"--format", "text"}}) {
    const ProgramRun run = Run(options);
    ASSERT_EQ(run.status, 1) << run.err;
    EXPECT_FALSE(HoldsTerminalControl(run.out)) << run.out;
    EXPECT_FALSE(HoldsTerminalControl(run.err)) << run.err;
    EXPECT_TRUE(IsValidUtf8(run.out));
    // Shown escaped, as a route refusal quotes a field.
    EXPECT_NE(run.out.find("a\\x1B]0:owned\\x07q"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\\u202Etxt.exe"), std::string::npos);
    EXPECT_NE(run.out.find("=1+1 \\x1B]0;x\\x07 \\xFF\\xFE end"), std::string::npos);
  }
  // A file name in a batch heading, in "Файл трассы:" and in a refusal.
  const ProgramRun batch = RunCliProcess(
      dir.root(), {"--data-root", data.root().string(), "\x1B[31mred.csv", "nothing.csv"});
  EXPECT_FALSE(HoldsTerminalControl(batch.out)) << batch.out;
  EXPECT_FALSE(HoldsTerminalControl(batch.err)) << batch.err;
  EXPECT_NE(batch.out.find("==> \\x1B[31mred.csv <=="), std::string::npos) << batch.out;
  EXPECT_NE(batch.out.find("Файл трассы: \\x1B[31mred.csv"), std::string::npos);
  const ProgramRun refused = RunCliProcess(dir.root(), {"\x1B]0;x\x07missing.csv"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_FALSE(HoldsTerminalControl(refused.err)) << refused.err;
  EXPECT_NE(refused.err.find("\\x1B]0;x\\x07missing.csv"), std::string::npos) << refused.err;
}

TEST_F(Payloads, HtmlSheetStaysWellFormedXmlAndUtf8) {
  for (const std::vector<std::string>& options : std::vector<std::vector<std::string>>{
           {"--format", "html"}, {"--format", "html", "--explain"}}) {
    const ProgramRun run = Run(options);
    ASSERT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(IsValidUtf8(run.out));
    test::TempDataDir io;
    io.Write("sheet.html", run.out);
    const ProgramRun parsed = test::RunPython(
        "import sys, xml.dom.minidom\n"
        "xml.dom.minidom.parse(sys.argv[1])\n",
        {(io.root() / "sheet.html").string()});
    EXPECT_EQ(parsed.status, 0) << parsed.err;
    EXPECT_EQ(run.out.find('\x01'), std::string::npos);
  }
}

}  // namespace
}  // namespace tch
