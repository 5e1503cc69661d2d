/*
 * Checks the route file reader: bytes in several encodings and line ends go through ReadRouteFile
 * or LoadRouteFile into a linked list of stations, which ExpectRoute compares with a table of
 * expected values. Equipment and transit types are stored as indices into fixed lists, so the
 * lists' sizes, spellings and lookup are pinned here too. The refusal tests check the message,
 * with its file name, line and reason, and that the route stays empty.
 */
#include "route/route_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "route/station_lists.h"
#include "support/fixtures.h"
#include "support/refused_routes.h"
#include "text/code_page.h"

namespace tch {
namespace {

// One station as the reader should store it. Transit type and equipment are list indices, with -1
// for none.
struct Expected {
  std::int32_t number;
  bool isTerminal;
  std::int32_t transitType, receive, transmit, line, length;
};

// Walks the list in step with the table. The size check comes first, and the final null check
// proves that the links end exactly where size() says. An ASSERT here leaves only this function,
// so the calling test goes on.
void ExpectRoute(const Route& route, const std::vector<Expected>& expected) {
  ASSERT_EQ(route.size(), expected.size());
  const Station* s = route.head();
  for (std::size_t i = 0; i < expected.size(); ++i, s = s->next) {
    SCOPED_TRACE("station " + std::to_string(i + 1));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->number, expected[i].number);
    EXPECT_EQ(s->isTerminal, expected[i].isTerminal);
    EXPECT_EQ(s->transitType, expected[i].transitType);
    EXPECT_EQ(s->receiveEquipment, expected[i].receive);
    EXPECT_EQ(s->transmitEquipment, expected[i].transmit);
    EXPECT_EQ(s->lineEquipment, expected[i].line);
    EXPECT_EQ(s->lengthKm, expected[i].length);
  }
  EXPECT_EQ(s, nullptr);
}

// The shared example: two terminal stations with a transit station between them. Several tests
// rewrite its bytes and expect the same stations back.
const std::string kExample =
    "# number;kind;transit;receive;transmit;line;length\n"
    "21153;Оконечная;ТЧ;;СИП-60;К-60;100\n"
    "21154;Транзитная;ПГ;;;К-60;250\n"
    "21155;Оконечная;ТЧ;СИП-60;;;0\n";

// The texts of kExample as indices: К-60 is line item 13, СИП-60 is channel equipment 0, ТЧ and ПГ
// are transit types 0 and 1. Empty fields become -1.
const std::vector<Expected> kExampleStations = {
    {21153, true, 0, -1, 0, 13, 100},
    {21154, false, 1, -1, -1, 13, 250},
    {21155, true, 0, 0, -1, -1, 0},
};

// Replaces every occurrence and resumes after the inserted text, so turning LF into CR LF does not
// meet the same LF again. The search text must not be empty, or the loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// A character that Windows-1251 lacks fails the calling test, but the function still returns what
// it has.
std::string ToCp1251(const std::string& utf8) {
  std::string out;
  EXPECT_TRUE(Utf8ToCp1251(utf8, out));
  return out;
}

// The byte order mark is dropped before the encoding is told, so it may also stand before
// Windows-1251 bytes. The last variant shows that the final station needs no line end.
TEST(RouteFile, ReadsTheExampleRouteInEveryEncodingAndLineEnd) {
  const std::string crlf = Replace(kExample, "\n", "\r\n");
  const struct {
    const char* name;
    std::string bytes;
  } variants[] = {
      {"utf8 lf", kExample},
      {"utf8 crlf", crlf},
      {"utf8 cr", Replace(kExample, "\n", "\r")},
      {"utf8 bom", "\xEF\xBB\xBF" + crlf},
      {"cp1251", ToCp1251(crlf)},
      {"cp1251 bom", "\xEF\xBB\xBF" + ToCp1251(kExample)},
      {"no line end at the end", kExample.substr(0, kExample.size() - 1)},
  };
  for (const auto& variant : variants) {
    SCOPED_TRACE(variant.name);
    Route route;
    ReadRouteFile(variant.bytes, "route.csv", route);
    ExpectRoute(route, kExampleStations);
  }
}

// Windows-1251 text forms a valid UTF-8 character now and then («ТЧ» has
// one); a file with fewer of those than bytes that break UTF-8 is still
// Windows-1251.
TEST(RouteFile, ReadsWindows1251ThatHappensToHoldAUtf8Character) {
  const std::string bytes = ToCp1251("# канал «ТЧ»\n" + kExample);
  // Makes sure the input really holds the misleading pair D7 BB; otherwise the test would pass
  // without trying the case.
  ASSERT_TRUE(bytes.find("\xD7\xBB") != std::string::npos);  // Ч» reads as one UTF-8 character
  Route route;
  ReadRouteFile(bytes, "route.csv", route);
  ExpectRoute(route, kExampleStations);

  // 0x98 is no character of Windows-1251 either: such a file is neither.
  try {
    ReadRouteFile(ToCp1251(kExample) + "# \x98\n", "route.csv", route);
    ADD_FAILURE() << "accepted";
  } catch (const RouteFileError& error) {
    EXPECT_EQ(
        std::string(error.what()),
        "route.csv:5: байт 3 (0x98) не относится ни к UTF-8, ни к Windows-1251: сохраните файл в "
        "UTF-8 или Windows-1251");
  }
}

TEST(RouteFile, SkipsCommentsAndBlankLinesAndDropsBlanksAroundFields) {
  const std::string text =
      "\n"
      "   # a comment after blanks\n"
      "\t\n"
      " 21153 ;\tОконечная ; ТЧ ;; СИП-60 ;  К-60 ; 100 \n"
      "#21154;Оконечная;ТЧ;;;;0\n"
      "\n"
      "21154;Транзитная;ПГ;;;К-60;250;\n"  // one trailing ';'
      "21155;Оконечная;ТЧ;СИП-60;;;0 ;  \n";
  Route route;
  ReadRouteFile(text, "route.csv", route);
  ExpectRoute(route, kExampleStations);
}

TEST(RouteFile, TakesIndicesDigitsAndQuotedFields) {
  // The kind may be 1 for terminal and 0 for transit. An empty field, an empty pair of quotes and
  // -1 all mean none, and leading zeros of a number fall away: 00153 reads as 153. The indices 9
  // and 58 are the last of their lists.
  const std::string text =
      "\"00153\";1;0;-1;\"0\";13;\"100\"\n"
      "7;0;\"\";;2;\"\";0\n"  // no transit type, transmit САЦО, no line
      "8;0;9;-1;-1;58;1000\n"
      "99999;\"Оконечная\";ТЧ;3;;-1;0\n";
  Route route;
  ReadRouteFile(text, "route.csv", route);
  ExpectRoute(route, {{153, true, 0, -1, 0, 13, 100},
                      {7, false, -1, -1, 2, -1, 0},
                      {8, false, 9, -1, -1, 58, 1000},
                      {99999, true, 0, 3, -1, -1, 0}});
}

// The line equipment field of the first station, as a route file may write it.
TEST(RouteFile, NamesItemsWithFoldedBlanksAndWithoutTheirQuotes) {
  // Runs of blanks and tabs count as one blank, and an item's own quotes may be left out. In a
  // quoted field an inner quote is doubled, so three quotes on each side give ВОСХОД in its
  // quotes, item 36 as without them.
  const struct {
    std::string field;
    std::int32_t line;
  } cases[] = {
      {"КВ-12  ТДСП", 23},
      {"КВ-12 ТДСП", 23},
      {"КВ-12\t \tТДСП", 23},
      {"\"КВ-12   ТДСП\"", 23},
      {"КВ-12 МКСБ", 24},
      {"ВОСХОД", 36},
      {"\"ВОСХОД\"", 36},
      {"\"\"\"ВОСХОД\"\"\"", 36},
      {"КУРС-8 (-0,-02, -0У)", 39},
      {"\"КУРС-8\" (-0,-02, -0У)", 39},
      {"\"\"\"КУРС-8\"\" (-0,-02, -0У)\"", 39},
      {"КУРС-8  (-0,-02,  -0У)", 39},
      {"БО-4-2 (для цепей из цветного металла)", 31},
      {"NT-4   TELETRA", 54},
      {"Цыфровые", 58},
      {"\"\"", -1},
      {"-1", -1},
      {"\"-1\"", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    Route route;
    ReadRouteFile("1;1;0;;0;" + c.field + ";10\n2;1;0;0;;;0\n", "route.csv", route);
    ASSERT_EQ(route.size(), 2u);
    EXPECT_EQ(route.head()->lineEquipment, c.line);
  }
}

// Every item of every list is found by its own text, by its text with blanks
// doubled, and by its index, and by no other index.
TEST(RouteFile, FindsEveryListItemByItsTextOnly) {
  const std::span<const char* const> lists[] = {kTransitTypeItems, kChannelEquipmentItems,
                                                kLineEquipmentItems};
  for (const auto& items : lists) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(items[i]);
      EXPECT_EQ(FindListItem(items, items[i]), i);
      EXPECT_EQ(FindListItem(items, Replace(items[i], " ", "  ")), i);
      EXPECT_EQ(FindListItem(items, std::string(" ") + items[i] + "\t"), i);
    }
    EXPECT_EQ(FindListItem(items, ""), std::nullopt);
    // The lookup takes texts only; a digit is not an index here.
    EXPECT_EQ(FindListItem(items, "0"), std::nullopt);
  }
  // Only the look-alike lookup accepts a letter of the other alphabet. The plain one finds nothing
  // for the same Latin K-60.
  EXPECT_EQ(FindLookAlikeListItem(kLineEquipmentItems, "K-60"), 13u);     // Latin K
  EXPECT_EQ(FindLookAlikeListItem(kLineEquipmentItems, "VLТ-1920"), 3u);  // Cyrillic Т
  EXPECT_EQ(FindLookAlikeListItem(kLineEquipmentItems, "K-61"), std::nullopt);
  EXPECT_EQ(FindListItem(kLineEquipmentItems, "K-60"), std::nullopt);
}

// Bytes of multi-byte UTF-8 characters lie outside both ASCII ranges, so Cyrillic text cannot
// match by accident.
bool HasLatin(const std::string& text) {
  for (char c : text)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return false;
}

bool HasCyrillic(const std::string& text) {
  // Cyrillic letters U+0400..U+04FF lead with 0xD0..0xD3 in UTF-8.
  for (unsigned char c : text)
    if (c >= 0xD0 && c <= 0xD3) return true;
  return false;
}

TEST(StationLists, HoldTheItemsWithTheirLatinAndCyrillicLetters) {
  // Checked with ASSERT, as the lines below index up to the last item of each list.
  ASSERT_EQ(std::size(kTransitTypeItems), 10u);
  ASSERT_EQ(std::size(kChannelEquipmentItems), 4u);
  ASSERT_EQ(std::size(kLineEquipmentItems), 59u);
  EXPECT_STREQ(kTransitTypeItems[0], "ТЧ");
  EXPECT_STREQ(kTransitTypeItems[9], "ЧЦТ");
  for (const char* item : kTransitTypeItems) EXPECT_FALSE(HasLatin(item)) << item;
  EXPECT_STREQ(kChannelEquipmentItems[1], "СИП-300, VKM-300/600, СМК и АКП");
  // Item 1 is left out because it mixes both alphabets.
  for (std::size_t i : {0, 2, 3}) EXPECT_FALSE(HasLatin(kChannelEquipmentItems[i]));
  EXPECT_STREQ(kChannelEquipmentItems[2], "САЦО");
  // Indices of the line items written in Latin. The loop requires each item to use one alphabet
  // only, so a look-alike letter slipped into a name fails here.
  const std::set<std::size_t> latin = {3, 14, 15, 22, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57};
  for (std::size_t i = 0; i < 59; ++i) {
    const std::string item = kLineEquipmentItems[i];
    SCOPED_TRACE(std::to_string(i) + " " + item);
    EXPECT_EQ(HasLatin(item), latin.count(i) == 1);
    EXPECT_EQ(HasCyrillic(item), latin.count(i) == 0);
    EXPECT_TRUE(IsValidUtf8(item));
  }
  EXPECT_STREQ(kLineEquipmentItems[23], "КВ-12  ТДСП");
  EXPECT_STREQ(kLineEquipmentItems[39], "\"КУРС-8\" (-0,-02, -0У)");
  EXPECT_STREQ(kLineEquipmentItems[43], "\"ЭЛЕКТРОНИКАСВЯЗЬ-6-1\"");
  EXPECT_STREQ(kLineEquipmentItems[58], "Цыфровые");
}

TEST(RouteFile, RefusesEveryRouteTheDialogCouldNotProduceWithFileLineAndField) {
  for (const test::RefusedRoute& refused : test::RefusedRoutes()) {
    SCOPED_TRACE(refused.name);
    const std::string bytes = refused.cp1251 ? ToCp1251(refused.content) : refused.content;
    Route route;
    try {
      ReadRouteFile(bytes, "route.csv", route);
      ADD_FAILURE() << "accepted";
    } catch (const RouteFileError& error) {
      const std::string message = error.what();
      EXPECT_TRUE(message.starts_with("route.csv:" + refused.message)) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
      EXPECT_TRUE(IsValidUtf8(message)) << message;
    }
    // A refusal leaves no partly read stations behind.
    EXPECT_TRUE(route.empty());
  }
}

TEST(RouteFile, LoadsAFileAndNamesItInMessages) {
  test::TempDataDir dir;
  dir.Write("route.csv", kExample);
  {
    Route route;
    LoadRouteFile(dir.root() / "route.csv", route, "r.csv");
    ExpectRoute(route, kExampleStations);
  }
  dir.Write("bad.csv", "1;1;0;;0;0;0\n");
  Route route;
  try {
    // Without a third argument the messages name the file by its path.
    LoadRouteFile(dir.root() / "bad.csv", route);
    ADD_FAILURE() << "accepted";
  } catch (const RouteFileError& error) {
    EXPECT_EQ(std::string(error.what()),
              (dir.root() / "bad.csv").string() +
                  ":1: в трассе одна станция; нужно не меньше двух, от оконечной станции, где "
                  "начинается канал, до дальней оконечной станции");
  }
  EXPECT_THROW(LoadRouteFile(dir.root() / "missing.csv", route, "missing.csv"), RouteFileError);
  // A directory is refused with the same error type as a missing file.
  EXPECT_THROW(LoadRouteFile(dir.root(), route, "dir"), RouteFileError);
  EXPECT_TRUE(route.empty());
}

// The example routes shipped with the program are all accepted.
TEST(RouteFile, AcceptsTheShippedExamples) {
  const std::filesystem::path examples = std::filesystem::path(TCH_SOURCE_DIR) / "examples";
  // Counted so that a folder without route files does not pass unnoticed.
  std::size_t count = 0;
  for (const auto& file : std::filesystem::directory_iterator(examples)) {
    if (file.path().extension() != ".csv") continue;
    SCOPED_TRACE(file.path().string());
    ++count;
    Route route;
    EXPECT_NO_THROW(LoadRouteFile(file.path(), route));
    EXPECT_GE(route.size(), 2u);
  }
  EXPECT_GE(count, 4u);
}

}  // namespace
}  // namespace tch
