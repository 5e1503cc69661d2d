// The route file writer: what it writes the reader takes back as the same
// stations, it writes the items by their texts under the header line, and it
// never writes a route the reader would refuse.
#include "route/route_file_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "io/write_error.h"
#include "route/route.h"
#include "route/route_file.h"
#include "support/files.h"
#include "support/fixtures.h"
#include "support/mixed_route.h"
#include "support/random_route.h"

namespace tch::test {
namespace {

namespace fs = std::filesystem;

// The number as the reader gives it back: without unfilled positions.
std::string NumberRead(const std::string& numberText) {
  // Parsing and printing again brings the number to the form the reader returns, so written and
  // read numbers can be compared as text.
  return std::to_string(ParseStationNumber(numberText));
}

// Compares what was written with what was read, field by field, and prints the whole file text on
// a mismatch. It fits only texts with exactly one line before the stations, because of the line
// check at the end of the loop.
void ExpectSameStations(const std::vector<StationEntry>& written,
                        const std::vector<RouteFileStation>& read, const std::string& text) {
  ASSERT_EQ(read.size(), written.size()) << text;
  for (std::size_t i = 0; i < written.size(); ++i) {
    const StationEntry& a = written[i];
    const StationEntry& b = read[i].entry;
    // Only the written side is normalised; the reader already returns the number in that form.
    EXPECT_EQ(NumberRead(a.numberText), b.numberText) << "station " << i << "\n" << text;
    EXPECT_EQ(a.isTerminal, b.isTerminal) << "station " << i << "\n" << text;
    EXPECT_EQ(a.transitType, b.transitType) << "station " << i << "\n" << text;
    EXPECT_EQ(a.receiveEquipment, b.receiveEquipment) << "station " << i << "\n" << text;
    EXPECT_EQ(a.transmitEquipment, b.transmitEquipment) << "station " << i << "\n" << text;
    EXPECT_EQ(a.lineEquipment, b.lineEquipment) << "station " << i << "\n" << text;
    EXPECT_EQ(a.lengthKm, b.lengthKm) << "station " << i << "\n" << text;
    EXPECT_EQ(read[i].line, i + 2) << "after the header line";
  }
}

TEST(RouteFileWriter, EveryDialogRouteReadsBackAsTheSameStations) {
  // A fixed seed starts the generator in the same state on every run, which helps to repeat a
  // failure.
  std::mt19937 random(20261218);
  for (int round = 0; round < 2000; ++round) {
    const std::vector<StationEntry> route = RandomDialogRoute(random);
    const std::string text = WriteRouteFile(route);
    ExpectSameStations(route, ParseRouteFile(text, "route.csv"), text);
    // An ASSERT inside ExpectSameStations leaves only that function. Stopping here keeps one
    // broken rule from printing up to 2000 whole files.
    if (HasFailure()) return;
  }
}

TEST(RouteFileWriter, EveryListItemIsWrittenByItsTextAndReadBack) {
  // Each item of the three lists once, quotes, commas and doubled blanks
  // included, as a transit station of its own.
  std::vector<StationEntry> route;
  // Builds a station the reader accepts. A terminal station without transmit equipment is the last
  // one and gets length 0; the others get 100 km. All stations share one number, which neither
  // writer nor reader refuses.
  const auto station = [](int transit, int receive, int transmit, int line, bool terminal) {
    StationEntry e;
    e.numberText = "21153";
    e.isTerminal = terminal;
    e.transitType = transit;
    e.receiveEquipment = receive;
    e.transmitEquipment = transmit;
    e.lineEquipment = line;
    e.lengthKm = terminal && transmit == -1 ? 0 : 100;
    return e;
  };
  // The first station must be terminal and transmits but does not receive. Together with the loops
  // below and the last station the route has 1 + 59 + 9 + 4 + 1 = 74 stations.
  route.push_back(station(0, -1, 3, 0, true));
  for (int line = 0; line < 59; ++line) route.push_back(station(-1, -1, -1, line, false));
  // Starts at 1 because type 0, ТЧ, is used by the stations of the next loop. These stations have
  // neither receive nor transmit equipment.
  for (int transit = 1; transit < 10; ++transit)
    route.push_back(station(transit, -1, -1, 5, false));
  // Channel equipment goes with transit type 0; the refusal test below shows receive equipment
  // refused for type 2.
  for (int equipment = 0; equipment < 4; ++equipment)
    route.push_back(station(0, equipment, equipment, 58, false));
  // The last station receives only: no transmit equipment, no line and length 0.
  route.push_back(station(0, 2, -1, -1, true));
  const std::string text = WriteRouteFile(route);
  ExpectSameStations(route, ParseRouteFile(text, "route.csv"), text);
  // Texts, not indices.
  EXPECT_NE(text.find(";\"\"\"КУРС-8\"\" (-0,-02, -0У)\";100\n"), std::string::npos) << text;
  // The doubled blank is written as the list has it, and blanks alone do not cause quoting.
  EXPECT_NE(text.find(";КВ-12  ТДСП;"), std::string::npos) << text;
  // The station made from transit type 0, equipment 2 on both sides and line item 58.
  EXPECT_NE(text.find("21153;Транзитная;ТЧ;САЦО;САЦО;Цыфровые;100\n"), std::string::npos) << text;
}

TEST(RouteFileWriter, WritesTheMixedRouteAsTheFileItWasReadFrom) {
  Route route;
  ReadRouteFile(MixedRouteFile(), "mixed.csv", route);
  const std::string text = WriteRouteFile(RouteEntries(route.head()));
  // Fields are separated by semicolons, so the item with commas stays unquoted, while the item
  // with quotes is enclosed and its own quotes are doubled. An index of -1 becomes an empty field.
  EXPECT_EQ(text,
            "# number;kind;transit;receive;transmit;line;length\n"
            "21153;Оконечная;ТЧ;;СИП-60;К-60;100\n"
            "21154;Транзитная;ПГ;;;К-60;200\n"
            "21155;Транзитная;ТЧ;СИП-300, VKM-300/600, СМК и АКП;САЦО;Цыфровые;300\n"
            "21156;Транзитная;ПЦТ;;;Цыфровые;100\n"
            "21157;Транзитная;ТЧ;САЦО;СИП-60;\"\"\"КУРС-4\"\"\";400\n"
            "21158;Оконечная;ТЧ;СИП-60;;;0\n");
}

TEST(RouteFileWriter, RefusesWhatTheReaderWouldRefuseNamingTheStation) {
  // Takes every field as given, with no correction, so that the cases can build stations that
  // break a rule.
  const auto entry = [](const char* number, bool terminal, int transit, int receive, int transmit,
                        int line, int length) {
    StationEntry e;
    e.numberText = number;
    e.isTerminal = terminal;
    e.transitType = transit;
    e.receiveEquipment = receive;
    e.transmitEquipment = transmit;
    e.lineEquipment = line;
    e.lengthKm = length;
    return e;
  };
  // These three form a valid route. Most cases swap in one broken station, so that the refusal can
  // be traced to a single cause.
  const StationEntry first = entry("21153", true, 0, -1, 0, 13, 100);
  const StationEntry transit = entry("21154", false, 1, -1, -1, 13, 100);
  const StationEntry last = entry("21155", true, 0, 0, -1, -1, 0);
  const struct {
    std::vector<StationEntry> route;
    std::string message;
    std::size_t line;
    // Counted from 0, while the message counts fields from 1: поле 5 is field 4. A refusal of the
    // route as a whole, such as one with a single station, has no field.
    int field;  // -1: none
  } cases[] = {
      {{first}, "route:2: в трассе одна станция", 2, -1},
      // A terminal station in the middle: the route a completing press whose
      // calculation failed leaves behind when pressed again.
      {{first, last, last}, "route:3: поле 2 (тип станции): станция между", 3, 1},
      {{first, transit, entry("21155", true, 0, 0, 1, -1, 0)},
       "route:4: поле 5 (передача): у последней станции нет оборудования передачи",
       4,
       4},
      {{first, entry("21154", false, 2, 1, -1, 5, 10), last},
       "route:3: поле 4 (приём): у транзитной станции с типом транзита ВГ",
       3,
       3},
      {{entry("абв", true, 0, -1, 0, 13, 100), last},
       "route:2: поле 1 (номер): \"абв\" не номер станции",
       2,
       0},
      {{entry("123456", true, 0, -1, 0, 13, 100), last},
       "route:2: поле 1 (номер): \"123456\" не номер станции",
       2,
       0},
      {{first, entry("21154", false, 0, -1, -1, 59, 10), last},
       "route:3: поле 6 (линия): индекс 59 вне списка линейного оборудования",
       3,
       5},
      {{first, entry("21154", false, 0, -1, -1, 5, 1001), last},
       "route:3: поле 7 (длина): 1001 не длина от 0 до 1000 км",
       3,
       6},
  };
  for (const auto& c : cases) {
    try {
      WriteRouteFile(c.route);
      ADD_FAILURE() << "written: " << c.message;
    } catch (const RouteFileError& e) {
      // A search limited to position 0 tests only the beginning, since the full message may go on
      // after the expected part.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
      EXPECT_EQ(e.line(), c.line) << e.what();
      if (c.field < 0) {
        EXPECT_FALSE(e.field().has_value()) << e.what();
      } else {
        EXPECT_EQ(e.field(), std::optional<std::size_t>(c.field)) << e.what();
      }
      // The reason alone is the tail of the full message, after the file, line and field.
      EXPECT_EQ(std::string(e.what()).substr(std::string(e.what()).size() - e.reason().size()),
                e.reason());
    }
  }
}

// The file's own lines before its first station are written back in place
// of the header; the stations read back the same, on the lines they were.
TEST(RouteFileWriter, KeepsTheCommentsBeforeTheFirstStation) {
  const std::string stations =
      "21153;Оконечная;ТЧ;;СИП-60;К-60;100\n"
      "21154;Транзитная;ПГ;;;К-60;200\n"
      "# a comment between stations is not kept\n"
      "21155;Оконечная;ТЧ;СИП-60;;;0\n";
  // The stations as they come back: the same lines, but without the comment that stood between
  // them.
  const std::string written =
      "21153;Оконечная;ТЧ;;СИП-60;К-60;100\n"
      "21154;Транзитная;ПГ;;;К-60;200\n"
      "21155;Оконечная;ТЧ;СИП-60;;;0\n";
  // Written when the file had no comment of its own before the first station; blank lines alone do
  // not count as one.
  const std::string header = std::string(kRouteFileHeader) + "\n";
  struct Case {
    const char* name;
    std::string file;
    std::string saved;
  };
  // Line ends become LF and the byte order mark goes, but blanks inside a kept line stay, and so
  // does a blank line between two comments.
  const Case cases[] = {
      {"comments", "# 300 станций, 36 простых участков\n#  сверено 12.03\n" + stations,
       "# 300 станций, 36 простых участков\n#  сверено 12.03\n" + written},
      {"blank lines among them, CR LF ends, a BOM",
       "\xEF\xBB\xBF# первая\r\n\r\n   # вторая  \r\n" + stations,
       "# первая\n\n   # вторая  \n" + written},
      {"the header of a saved file, once", header + stations, header + written},
      {"channel details as comments", "#@ канал: 12\n# трасса\n" + stations,
       "#@ канал: 12\n# трасса\n" + written},
      {"none: the header", stations, header + written},
      {"blank lines only: the header", "\n  \n" + stations, header + written},
      // Windows-1251 "# Трасса" comes back as UTF-8.
      {"Windows-1251",
       "# \xD2\xF0\xE0\xF1\xF1\xE0\n21153;\xCE\xEA\xEE\xED\xE5\xF7\xED\xE0\xFF;"
       "\xD2\xD7;;;;100\n21154;\xCE\xEA\xEE\xED\xE5\xF7\xED\xE0\xFF;\xD2\xD7;;;;0\n",
       "# Трасса\n21153;Оконечная;ТЧ;;;;100\n21154;Оконечная;ТЧ;;;;0\n"},
  };
  for (const Case& c : cases) {
    // Receives the lines before the first station. No details are asked for, so the detail lines
    // arrive here as ordinary comments.
    std::vector<std::string> leading;
    const std::vector<RouteFileStation> read =
        ParseRouteFile(c.file, "route.csv", nullptr, &leading);
    std::vector<StationEntry> entries;
    for (const RouteFileStation& station : read) entries.push_back(station.entry);
    // The empty details add no lines of their own, so whatever precedes the stations comes from
    // the leading lines or is the header.
    const std::string saved = WriteRouteFile(entries, {}, leading);
    EXPECT_EQ(saved, c.saved) << c.name;
    std::vector<std::string> again;
    const std::vector<RouteFileStation> reread =
        ParseRouteFile(saved, "route.csv", nullptr, &again);
    // The header line, where the file had none, is the saved file's own.
    EXPECT_EQ(again,
              leading.empty() ? std::vector<std::string>{std::string(kRouteFileHeader)} : leading)
        << c.name;
    // Stops before the loop indexes both lists in step.
    ASSERT_EQ(reread.size(), entries.size()) << c.name;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(reread[i].entry.numberText, NumberRead(entries[i].numberText)) << c.name;
      EXPECT_EQ(reread[i].entry.lineEquipment, entries[i].lineEquipment) << c.name;
      EXPECT_EQ(reread[i].entry.lengthKm, entries[i].lengthKm) << c.name;
      EXPECT_EQ(reread[i].line, again.size() + 1 + i) << c.name;
    }
  }
}

// With the channel's details given, their lines stand for the file's detail
// lines: written once, first, the file's other lines after them.
TEST(RouteFileWriter, DetailsTakeThePlaceOfTheFileDetailLines) {
  // The detail line stands second here, so the expected text below can show that it moves to the
  // front.
  const std::string file =
      "# трасса на север\n#@ канал: Москва – Тверь, кан. 12\n"
      "21153;Оконечная;ТЧ;;;;100\n21154;Оконечная;ТЧ;;;;0\n";
  ChannelDetails details;
  std::vector<std::string> leading;
  // The detail line goes both ways: its value into the details and its text into the leading
  // lines. The writer has to leave out the second copy when details are given.
  const std::vector<RouteFileStation> read = ParseRouteFile(file, "route.csv", &details, &leading);
  EXPECT_EQ(details.designation, "Москва – Тверь, кан. 12");
  std::vector<StationEntry> entries;
  for (const RouteFileStation& station : read) entries.push_back(station.entry);
  EXPECT_EQ(WriteRouteFile(entries, details, leading),
            "#@ канал: Москва – Тверь, кан. 12\n# трасса на север\n"
            "21153;Оконечная;ТЧ;;;;100\n21154;Оконечная;ТЧ;;;;0\n");
  // Without the details the file's lines are all kept as they were.
  EXPECT_EQ(WriteRouteFile(entries, {}, leading), file);
}

TEST(RouteFileWriter, ALeadingLineIsAlwaysWrittenAsAComment) {
  Route route;
  ReadRouteFile(MixedRouteFile(), "mixed.csv", route);
  const std::vector<StationEntry> entries = RouteEntries(route.head());
  // One line of each kind: already a comment, a line that would read as a station, one with a line
  // end inside, and an empty one.
  const std::vector<std::string> leading = {"# own", "21153;not a station", "two\nlines", ""};
  const std::string text = WriteRouteFile(entries, {}, leading);
  // The second line gets a comment sign, the inner line end becomes a blank, and the empty line
  // stays empty. No header is added, because leading lines were given.
  EXPECT_EQ(text.rfind("# own\n# 21153;not a station\n# two lines\n\n", 0), 0u) << text;
  EXPECT_EQ(ParseRouteFile(text, "route.csv").size(), entries.size());
  // A refusal names the station's line after the four.
  std::vector<StationEntry> broken = entries;
  broken[2].isTerminal = true;
  try {
    WriteRouteFile(broken, {}, leading);
    ADD_FAILURE() << "wrote a refused route";
  } catch (const RouteFileError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("route:7: ", 0), 0u) << e.what();
  }
}

TEST(RouteFileWriter, SavesInPlaceAndLeavesTheOldFileWholeOnARefusal) {
  TempDataDir dir;
  const fs::path path = dir.root() / "route.csv";
  Route route;
  ReadRouteFile(MixedRouteFile(), "mixed.csv", route);
  const std::vector<StationEntry> entries = RouteEntries(route.head());
  // The first save creates the file; the later one, over the same path, is the refused one.
  SaveRouteFile(path, entries);
  // The saved bytes are exactly the writer's text, with no line end translation and no byte order
  // mark added.
  EXPECT_EQ(ReadBytes(path), WriteRouteFile(entries));
  Route again;
  LoadRouteFile(path, again);
  EXPECT_EQ(RouteEntries(again.head()).size(), entries.size());

  // A refused route names the file and leaves it as it was, with no stray
  // file beside it.
  std::vector<StationEntry> broken = entries;
  broken[2].isTerminal = true;
  try {
    SaveRouteFile(path, broken);
    ADD_FAILURE() << "saved a refused route";
  } catch (const RouteFileError& e) {
    // The message begins with the path being saved, where WriteRouteFile alone would say route.
    EXPECT_EQ(std::string(e.what()).rfind(path.string() + ":4: поле 2 (тип станции):", 0), 0u)
        << e.what();
  }
  EXPECT_EQ(ReadBytes(path), WriteRouteFile(entries));
  // A folder that does not exist.
  EXPECT_THROW(SaveRouteFile(dir.root() / "no" / "route.csv", entries), io::WriteError);
  // Counts whatever the folder holds, directories included, so it also shows that the failed save
  // did not create the folder named no.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.root())) ++files;
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace tch::test
