// A table set's manifest DATA/SET.txt, the marker of the illustrative set,
// and the sets offered for choosing.
#include "tables/table_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace tch {
namespace {

namespace fs = std::filesystem;

// Reads table-set manifests from text and from folders, and finds the sets a user can choose from.
// Parsing does not stop at a bad line: it stores what it can and adds a problem, which
// ProblemLines turns into text for comparison. ReadTableSet joins the manifest with the
// ILLUSTRATIVE marker, and the marker decides the status. FindTableSets then reads the sets of the
// search order and of the folders added by the user.
std::vector<std::string> ProblemLines(const TableSetManifest& manifest) {
  std::vector<std::string> lines;
  for (const ManifestProblem& problem : manifest.problems) lines.push_back(problem.Line());
  return lines;
}

TEST(TableSetManifest, ReadsEveryKeyWhateverTheCaseOfItsLettersAndTheSpellingOfЁ) {
  // One text mixes the variations allowed: a byte-order mark, a comment, an empty line, both kinds
  // of line end, capitals in keys, spare blanks, and a key typed with е in place of ё.
  const TableSetManifest m = ParseTableSetManifest(
      "\xEF\xBB\xBF# набор, перенесённый с бумаги\r\n"
      "Название: Нормы 1988, ввод в эксплуатацию\r\n"
      "документ:  Нормы на электрические параметры каналов ТЧ  \r\n"
      "\r\n"
      "приказ: приказ № 43 от 15.02.1988\n"
      "редакция: 1988\n"
      "назначение: ввод в эксплуатацию\n"
      "статус: Проверен  двойным вводом\n"
      "перенес: Иванов И. И.\n"
      "дата переноса: 12.03.2026\n"
      "таблица A_CH_H/P1T2.TXT: табл. 2, с. 14\n"
      "Таблица data\\g_v_p\\p1t12.txt: табл. 12, с. 30\n");
  EXPECT_EQ(m.name, "Нормы 1988, ввод в эксплуатацию");
  EXPECT_EQ(m.document, "Нормы на электрические параметры каналов ТЧ");
  EXPECT_EQ(m.order, "приказ № 43 от 15.02.1988");
  EXPECT_EQ(m.edition, "1988");
  EXPECT_EQ(m.purpose, "ввод в эксплуатацию");
  // The status in its own spelling, not the typed one.
  EXPECT_EQ(m.status, kStatusDoubleEntry);
  EXPECT_EQ(m.transcribedBy, "Иванов И. И.");
  EXPECT_EQ(m.transcribedOn, "12.03.2026");
  ASSERT_EQ(m.tables.size(), 2u);
  // The file stays as typed, with either slash and in any case, although it is matched against the
  // catalogue.
  EXPECT_EQ(m.tables[0].file, "A_CH_H/P1T2.TXT");
  EXPECT_EQ(m.tables[0].source, "табл. 2, с. 14");
  EXPECT_EQ(m.tables[1].file, "data\\g_v_p\\p1t12.txt");
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(m.problems.empty()) << ProblemLines(m).front();
}

TEST(TableSetManifest, NamesEachLineThatDoesNotReadAndKeepsTheRest) {
  // Manifest lines count from 1, unlike table lines, which count from 0.
  const TableSetManifest m = ParseTableSetManifest(
      "название: Первый\n"         // 1
      "название: Второй\n"         // 2
      "статус: почти готов\n"      // 3
      "просто строка\n"            // 4
      "автор: Петров\n"            // 5
      "таблица P1T99.TXT: с. 1\n"  // 6
      "редакция: \xC0\xE1\n"       // 7, Windows-1251
      "таблица a_ch_h/p1t2.txt: с. 1\n"
      "таблица A_CH_H/P1T2.TXT: с. 2\n");  // 9
  EXPECT_EQ(m.name, "Первый");
  // A status outside the four is reported but still kept as typed.
  EXPECT_EQ(m.status, "почти готов");
  // The line that is not UTF-8 is dropped whole, so its key stays unset.
  EXPECT_EQ(m.edition, "");
  // Of three table lines one remains: P1T99 is not in the set, and the last names the same file as
  // the one before it in another case, where the first wins.
  ASSERT_EQ(m.tables.size(), 1u);
  EXPECT_EQ(m.tables[0].source, "с. 1");
  const std::vector<std::string> expected = {
      "DATA/SET.txt:2: ключ «название» повторён; взято первое значение",
      "DATA/SET.txt:3: статус «почти готов» не из четырёх: иллюстративный, перенесён, "
      "проверен двойным вводом, проверен по примерам",
      "DATA/SET.txt:4: нет «:» между ключом и значением",
      "DATA/SET.txt:5: неизвестный ключ «автор»",
      "DATA/SET.txt:6: таблица «P1T99.TXT» не из пятнадцати таблиц набора",
      "DATA/SET.txt:7: строка не в UTF-8",
      "DATA/SET.txt:9: таблица «A_CH_H/P1T2.TXT» названа дважды; взято первое",
  };
  EXPECT_EQ(ProblemLines(m), expected);
  // The name and the status are the required keys. Their absence belongs to no line, so the place
  // has no number.
  EXPECT_EQ(ProblemLines(ParseTableSetManifest("")),
            (std::vector<std::string>{"DATA/SET.txt: нет ключа «название»",
                                      "DATA/SET.txt: нет ключа «статус»"}));
}

TEST(TableSetInfo, TheMarkerMakesASetIllustrativeWhateverItsManifestSays) {
  test::TempDataDir root;
  root.Write("DATA/A_CH_H/P1T2.TXT", "");
  // The result describes the folder as it was when read, so the test reads it again after each
  // change on disk.
  TableSetInfo set = ReadTableSet(root.root());
  EXPECT_FALSE(set.described());
  EXPECT_EQ(set.Name(), "без описания");
  EXPECT_EQ(set.Status(), "");
  EXPECT_EQ(set.Summary(), "без описания");

  // The manifest is found whatever the case of its name, and manifestFile reports the spelling on
  // disk.
  root.Write("DATA/set.TXT", "название: Нормы 1988\nстатус: проверен по примерам\n");
  set = ReadTableSet(root.root());
  ASSERT_TRUE(set.described());
  EXPECT_EQ(set.manifestFile, "DATA/set.TXT");
  EXPECT_EQ(set.Status(), "проверен по примерам");
  EXPECT_EQ(set.Summary(), "Нормы 1988 (проверен по примерам)");

  // The manifest still claims a checked status. The marker overrides it, and the text must mention
  // the contradiction instead of hiding it.
  root.Write("DATA/ILLUSTRATIVE", "illustrative\n");
  set = ReadTableSet(root.root());
  EXPECT_EQ(set.Status(), "иллюстративный");
  EXPECT_NE(TableSetText(set).find("в описании статус «проверен по примерам», но в DATA лежит "
                                   "метка ILLUSTRATIVE"),
            std::string::npos);
}

TEST(TableSetInfo, AManifestThatCannotBeReadIsSaidToBeSo) {
  test::TempDataDir root;
  // A folder under the manifest's name cannot be read as a file. The set still counts as
  // described, so the failure is shown and not taken for a missing manifest.
  fs::create_directories(root.root() / "DATA" / "SET.txt");  // a folder
  TableSetInfo set = ReadTableSet(root.root());
  ASSERT_TRUE(set.described());
  ASSERT_EQ(set.manifest->problems.size(), 1u);
  EXPECT_EQ(set.manifest->problems[0].Line(), "DATA/SET.txt: файл описания не удаётся прочесть");

  test::TempDataDir large;
  // One byte over the limit. Were the text parsed, it would be a single comment and give two
  // missing keys; the one problem expected shows that it was not.
  large.Write("DATA/SET.txt", std::string(kMaxManifestBytes + 1, '#'));
  set = ReadTableSet(large.root());
  ASSERT_EQ(set.manifest->problems.size(), 1u);
  EXPECT_EQ(set.manifest->problems[0].what, "файл описания больше 1 МиБ: не прочитан");
}

TEST(FindTableSets, ListsTheSearchOrderThenTheAddedFoldersEachOnce) {
  test::TempDataDir cwd, prefix, option, added, empty;
  cwd.Write("DATA/SET.txt", "название: Рабочая\nстатус: перенесён\n");
  prefix.Write("bin/tch-norms-cli", "");
  prefix.Write("share/tch-norms/DATA/SET.txt", "название: Установленная\nстатус: перенесён\n");
  option.Write("DATA/A_CH_H/P1T2.TXT", "");
  // The data folder is recognised in mixed case as well.
  added.Write("Data/P", "");
  DataRootSearch search;
  search.workingDirectory = cwd.root();
  search.executableDir = prefix.root() / "bin";
  // Resolved against the folder of the executable: from bin it leads to share/tch-norms beside it,
  // and the folder found comes back without the "..".
  search.installedFromExecutable = "../share/tch-norms";

  // The second added folder is the working directory spelt with a trailing dot. It is recognised
  // as already listed, which leaves four sets and not five.
  std::vector<FoundTableSet> sets =
      FindTableSets(search, {added.root(), cwd.root() / ".", empty.root()});
  ASSERT_EQ(sets.size(), 4u);
  EXPECT_EQ(sets[0].folder, cwd.root());
  EXPECT_EQ(sets[0].origin, "рабочая папка");
  EXPECT_TRUE(sets[0].inUse);
  EXPECT_EQ(sets[0].info.Name(), "Рабочая");
  EXPECT_EQ(sets[1].folder, prefix.root() / "share" / "tch-norms");
  EXPECT_EQ(sets[1].info.Name(), "Установленная");
  // A single set is in use, the first of the search order; this one has data too but comes later.
  EXPECT_FALSE(sets[1].inUse);
  EXPECT_EQ(sets[2].folder, added.root());
  EXPECT_TRUE(sets[2].added);
  EXPECT_TRUE(sets[2].holdsData);
  EXPECT_EQ(sets[2].origin, "добавлена пользователем");
  // An added folder without DATA is offered, and said to be empty.
  EXPECT_EQ(sets[3].folder, empty.root());
  EXPECT_FALSE(sets[3].holdsData);

  // --data-root comes first and is the one in use.
  search.option = option.root();
  sets = FindTableSets(search);
  // The option's folder, the working directory and the installed set; no added folders are passed
  // this time.
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0].origin, "--data-root");
  EXPECT_TRUE(sets[0].inUse);
  EXPECT_FALSE(sets[1].inUse);
  // This folder has a table but no manifest, and it still goes ahead of the described sets.
  EXPECT_EQ(sets[0].info.Name(), "без описания");
}

}  // namespace
}  // namespace tch
