// The formats of the norm sheet from tch-norms-cli, read back by real
// readers: the CSV by python3's csv module against the JSON report, the HTML
// by html.parser (every element closed) and as XML.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_program.h"
#include "report/python_check.h"

namespace tch {
namespace {

namespace fs = std::filesystem;

// Drives tch-norms-cli end to end on one example input and checks the files it leaves in a fresh
// temporary directory. The CSV and HTML tests each call WriteSheet twice, once for the format
// under test and once for JSON, then pass both paths to an embedded Python script that takes the
// JSON as its reference. A failed assert in the script comes back as a nonzero exit status with
// its message on stderr. The last test covers the output path itself: refused targets, then
// equality of file and standard output.
const fs::path kSource = TCH_SOURCE_DIR;
// The figures written into the scripts below, such as 2,81 dB at 300 Hz or 3 sections of 605 km,
// hold for this input with the shipped tables; a change to either means updating them.
const fs::path kMixedExample = kSource / "examples" / "mixed_analog_digital.csv";

// The sheet of the mixed example with the shipped tables, written by the
// program to `name` in `dir` in `format`.
fs::path WriteSheet(const test::TempDataDir& dir, const std::string& format,
                    const std::string& name) {
  const fs::path file = dir.root() / name;
  const test::ProgramRun run =
      test::RunCliProcess(dir.root(), {"--format", format, "--output", file.string(), "--data-root",
                                       kSource.string(), kMixedExample.string()});
  // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning void.
  // After a failed run the path is still returned and the caller goes on.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  return file;
}

// Takes the CSV and the JSON paths. Decoding as utf-8-sig drops the byte-order mark, which would
// otherwise stick to the first header cell. The first empty row ends the cells. Lengths are
// compared before zip, which would silently stop at the shorter list, and comparing sorted names
// catches a cell listed twice or left out. The raw string ends at the first closing parenthesis
// followed by a double quote, so the script must not contain that pair.
constexpr const char* kCsvCheck = R"(
import csv, json, sys
raw = open(sys.argv[1], 'rb').read()
assert raw.startswith(b'\xef\xbb\xbf'), 'no byte-order mark'
assert b'\n' not in raw.replace(b'\r\n', b''), 'a line end other than CR LF'
d = json.load(open(sys.argv[2], encoding='utf-8'))
with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:
    rows = list(csv.reader(f, delimiter=';'))
assert rows[0] == ['Пункт', 'Строка', 'Частота, Гц', 'Значение', 'Единица'], rows[0]
end = rows.index([]) if [] in rows else len(rows)
cells = rows[1:end]
# The JSON report's clauses in display order, the fixed reference cells
# (2.4 at 1020 Hz, 3.8 at 1900 Hz) among them.
expected = [(c, x) for c in d['clauses'] for x in c['cells']]
assert len(cells) == len(expected), (len(cells), len(expected))
names = []
for row, (clause, x) in zip(cells, expected):
    text = x['text'] if x['fixed'] else d['cells'][x['name']]
    want = [clause['label'], x['row_name'], x['frequency'], text, clause['unit']]
    assert row == want, (row, want)
    if not x['fixed']:
        names.append(x['name'])
# Each cell of the JSON report once, and every one has its text in a full run.
assert sorted(names) == sorted(d['cells']), (names, list(d['cells']))
# The three reference rows, each "0".
assert ['2.4  Частотная характеристика остаточного затухания', 'Превышение', '1020', '0',
        'дБ'] in cells, cells
assert ['3.8  ГВП', 'Превышение', '1900', '0', 'мс'] in cells, cells
assert ['3.8  ГВП', 'Cнижение', '1900', '0', 'мс'] in cells, cells
assert all(text != '' for text in d['cells'].values())
assert cells[0] == ['2.4  Частотная характеристика остаточного затухания', 'Превышение', '300',
                    '2,81', 'дБ'], cells[0]
assert ['2.4  Частотная характеристика остаточного затухания', 'Cнижение', '300–3400', '0,82',
        'дБ'] in cells
# After the cells, the illustrative words of the shipped tables.
assert d['tables']['illustrative'], d['tables']
assert ['Примечание', d['tables']['illustrative']] in rows[end + 1:], rows[end + 1:]
print(len(cells))
)";

TEST(SheetFormats, CsvOfTheMixedExampleReadsBackToTheCellsOfTheJsonReport) {
  test::TempDataDir dir;
  const fs::path csv = WriteSheet(dir, "csv", "sheet.csv");
  const fs::path json = WriteSheet(dir, "json", "sheet.json");
  const test::ProgramRun check = test::RunPython(kCsvCheck, {csv.string(), json.string()});
  EXPECT_EQ(check.status, 0) << check.err;
  // 11 cells in 2.4, 32 in 3.8 (16 frequencies, two columns) and 15 in the other clauses make 58.
  // The script only compares the two formats, so a cell missing from both would show up here
  // alone.
  EXPECT_EQ(check.out, "58\n");
}

// Start tags are pushed on a stack and each end tag must match the top. Self-closed tags bypass
// it, so a void element written without its slash counts as never closed. Texts are matched as
// whole runs: a label split by an inline tag or padded with spaces is not found.
constexpr const char* kHtmlCheck = R"(
import html.parser, json, sys, xml.etree.ElementTree as ET

class Strict(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open = []
        self.texts = []
        self.svgs = 0
        self.paths = []
    def handle_starttag(self, tag, attrs):
        self.open.append((tag, self.getpos()))
        self.svgs += tag == 'svg'
    def handle_startendtag(self, tag, attrs):
        if tag == 'path':
            self.paths.append(dict(attrs).get('id'))
    def handle_endtag(self, tag):
        assert self.open, f'</{tag}> closes nothing at {self.getpos()}'
        name, where = self.open.pop()
        assert name == tag, f'<{name}> of {where} closed by </{tag}> at {self.getpos()}'
    def handle_data(self, data):
        if data.strip():
            self.texts.append(data)

page = open(sys.argv[1], encoding='utf-8').read()
parser = Strict()
parser.feed(page)
parser.close()
assert not parser.open, f'never closed: {parser.open}'
# Well-formed as XML too, once the doctype is off.
assert page.startswith('<!DOCTYPE html>\n')
ET.fromstring(page[len('<!DOCTYPE html>\n'):])

d = json.load(open(sys.argv[2], encoding='utf-8'))
assert len(d['clauses']) == 14
for clause in d['clauses']:
    assert clause['label'] in parser.texts, clause['label']
    for cell in clause['cells']:
        assert cell['text'] in parser.texts, (clause['number'], cell)
marker = open(sys.argv[3], encoding='utf-8').read().splitlines()
assert marker[0] == 'illustrative'
words = ' '.join(line.strip() for line in marker[1:] if line.strip())
assert d['tables']['illustrative'] == words
assert parser.texts.count(words) >= 1, 'the illustrative words are not shown'
assert parser.svgs == 2, parser.svgs
assert parser.paths == ['mask-upper', 'mask-lower'] * 2, parser.paths
assert 'Простых участков: 3; общая длина: 605 км' in parser.texts
)";

TEST(SheetFormats, HtmlIsWellFormedAndHoldsEveryLabelFigureAndTheIllustrativeWords) {
  test::TempDataDir dir;
  const fs::path html = WriteSheet(dir, "html", "sheet.html");
  const fs::path json = WriteSheet(dir, "json", "sheet.json");
  // The marker file is read straight from the source tree, so the expected words follow the
  // shipped file instead of being repeated here.
  const test::ProgramRun check = test::RunPython(
      kHtmlCheck, {html.string(), json.string(), (kSource / "DATA" / "ILLUSTRATIVE").string()});
  EXPECT_EQ(check.status, 0) << check.err;
}

TEST(SheetFormats, OutputThatCannotBeWrittenIsABadCall) {
  test::TempDataDir dir;
  // An existing directory, and a file whose parent directories are missing; the program must
  // refuse the second rather than create them.
  for (const fs::path& target : {dir.root(), dir.root() / "no" / "such" / "dir" / "sheet.csv"}) {
    SCOPED_TRACE(target.string());
    const test::ProgramRun run =
        test::RunCliProcess(dir.root(), {"--format", "csv", "--output", target.string(),
                                         "--data-root", kSource.string(), kMixedExample.string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // The whole of stderr is compared, so the reason must fit the target and nothing else may be
    // printed.
    EXPECT_EQ(run.err, "tch-norms-cli: Файл " + target.string() + " не записан: " +
                           (target == dir.root() ? "это папка" : "нет такого файла или папки") +
                           "\n");
  }
  // The file holds what standard output would have.
  const fs::path file = WriteSheet(dir, "csv", "sheet.csv");
  // The joined "--format=csv" differs on purpose from the two-argument form in WriteSheet, so both
  // spellings are exercised.
  const test::ProgramRun stdoutRun = test::RunCliProcess(
      dir.root(), {"--format=csv", "--data-root", kSource.string(), kMixedExample.string()});
  EXPECT_EQ(stdoutRun.status, 0);
  EXPECT_EQ(test::ReadBytes(file), stdoutRun.out);
}

}  // namespace
}  // namespace tch
