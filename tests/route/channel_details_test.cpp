// The channel's details in a route file and a measurements file: read from
// the "#@" lines before the first station, written back so that a file
// reads back the same, an unknown field kept, and a reader that knows
// nothing of them still reading the stations.
#include "route/channel_details.h"

#include <gtest/gtest.h>

#include <string>

#include "protocol/measurements_file.h"
#include "route/route_file.h"
#include "route/route_file_writer.h"
#include "text/code_page.h"

namespace tch::test {
namespace {

constexpr std::string_view kStations =
    "1;Оконечная;ТЧ;;СИП-60;К-60;100\n"
    "2;Оконечная;ТЧ;СИП-60;;;0\n";

ChannelDetails EveryField() {
  ChannelDetails details;
  details.designation = "Москва – Тверь, кан. 12";
  details.endA = "Москва";
  details.endB = "Тверь";
  details.organisation = "ЛАЦ Тверского узла";
  details.purpose = "приёмо-сдаточные";
  details.measuredOn = "18.12.2026";
  details.measuredBy = "Иванов И. И.";
  details.checkedBy = "Петров П. П.";
  details.instrument = "ИПП-2";
  details.instrumentSerial = "№ 0412; партия \"А\"";
  details.calibratedOn = "01.06.2026";
  details.otherLines = {"антенна: А-1"};
  return details;
}

TEST(ChannelDetails, EveryFieldIsWrittenAndReadBackWithTheStations) {
  const std::vector<RouteFileStation> stations = ParseRouteFile(kStations, "r.csv");
  std::vector<StationEntry> entries;
  for (const RouteFileStation& s : stations) entries.push_back(s.entry);
  const ChannelDetails details = EveryField();
  const std::string text = WriteRouteFile(entries, details);
  EXPECT_TRUE(text.starts_with("#@ канал: Москва – Тверь, кан. 12\n#@ пункт А: Москва\n")) << text;
  EXPECT_NE(text.find("#@ антенна: А-1\n# number;"), std::string::npos) << text;

  ChannelDetails read;
  const std::vector<RouteFileStation> back = ParseRouteFile(text, "r.csv", &read);
  EXPECT_EQ(read, details);
  ASSERT_EQ(back.size(), 2u);
  // The stations follow the eleven fields, the unknown one and the header.
  EXPECT_EQ(back[0].line, 14u);
  // Written again, the file is the same, byte for byte.
  EXPECT_EQ(WriteRouteFile(entries, read), text);
  // A reader that takes no details reads the same stations.
  EXPECT_EQ(ParseRouteFile(text, "r.csv").size(), 2u);
}

TEST(ChannelDetails, KeysAreReadWithoutLetterCaseAndBlanksAndNothingIsLost) {
  ChannelDetails details;
  for (const char* line :
       {"#@ Канал:  Москва – Тверь ", "  #@   ДАТА   измерений:18.12.2026", "#@ канал: второй раз",
        "#@ просто заметка", "#@ прибор:", "#@ пункт А: Москва"})
    ReadDetailLine(line, details);
  EXPECT_EQ(details.designation, "Москва – Тверь");
  EXPECT_EQ(details.measuredOn, "18.12.2026");
  EXPECT_EQ(details.endA, "Москва");
  EXPECT_EQ(details.instrument, "");
  // A field given twice, a line without a key, an empty field: kept as they
  // were, so that a save writes them back.
  EXPECT_EQ(details.otherLines,
            (std::vector<std::string>{"канал: второй раз", "просто заметка", "прибор:"}));
}

TEST(ChannelDetails, OnlyTheLinesBeforeTheFirstStationAreDetails) {
  const std::size_t second = kStations.find('\n') + 1;
  const std::string text = "# a comment\n#@ канал: К-1\n" +
                           std::string(kStations.substr(0, second)) + "#@ канал: после станции\n" +
                           std::string(kStations.substr(second));
  ChannelDetails details;
  EXPECT_EQ(ParseRouteFile(text, "r.csv", &details).size(), 2u);
  EXPECT_EQ(details.designation, "К-1");
  EXPECT_TRUE(details.otherLines.empty());
}

TEST(ChannelDetails, AWindows1251FileHasItsDetailsInUtf8) {
  std::string text;
  ASSERT_TRUE(Utf8ToCp1251("#@ организация: ЛАЦ\n" + std::string(kStations), text));
  ChannelDetails details;
  ParseRouteFile(text, "r.csv", &details);
  EXPECT_EQ(details.organisation, "ЛАЦ");
}

TEST(ChannelDetails, ALineEndInAValueIsWrittenAsABlank) {
  ChannelDetails details;
  details.measuredBy = "Иванов\nПетров\r\n";
  details.otherLines = {"a:\nb"};
  EXPECT_EQ(DetailLines(details), "#@ измерил: Иванов Петров\n#@ a: b\n");
}

TEST(ChannelDetails, ARefusedFileLeavesTheDetailsAsTheyWere) {
  Route route;
  ChannelDetails details;
  details.designation = "прежний";
  EXPECT_THROW(ReadRouteFile("#@ канал: новый\n1;Оконечная;ТЧ;;;;100\n", "r.csv", route, &details),
               RouteFileError);
  EXPECT_EQ(details.designation, "прежний");
}

TEST(ChannelDetails, TheMeasurementsFileWinsForTheFieldsItGives) {
  ChannelDetails measured;
  const std::vector<protocol::Measurement> values = protocol::ParseMeasurementsFile(
      "#@ дата измерений: 19.12.2026\n#@ измерил: Сидоров\n#@ кабина: 3\n2.5;2300\n"
      "#@ прибор: после значений\n",
      "m.txt", &measured);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(measured.instrument, "");
  const ChannelDetails merged = MergedDetails(EveryField(), measured);
  EXPECT_EQ(merged.measuredOn, "19.12.2026");
  EXPECT_EQ(merged.measuredBy, "Сидоров");
  EXPECT_EQ(merged.checkedBy, "Петров П. П.");
  EXPECT_EQ(merged.designation, "Москва – Тверь, кан. 12");
  EXPECT_EQ(merged.otherLines, (std::vector<std::string>{"антенна: А-1", "кабина: 3"}));
  // Written with the values, the measurement's details read back.
  ChannelDetails again;
  protocol::ParseMeasurementsFile(protocol::WriteMeasurementsFile(values, measured), "m.txt",
                                  &again);
  EXPECT_EQ(again, measured);
}

TEST(ChannelDetails, DatesAreDaysOfTheCalendar) {
  for (const char* good : {"18.12.2026", "29.02.2024", "01.01.1900", "31.12.2199"})
    EXPECT_TRUE(IsDetailDate(good)) << good;
  for (const char* bad : {"", "18.12.26", "29.02.2025", "31.04.2026", "00.01.2026", "1.12.2026",
                          "18-12-2026", "18.13.2026", "18.12.2O26"})
    EXPECT_FALSE(IsDetailDate(bad)) << bad;
}

TEST(ChannelDetails, EveryFieldHasItsOwnKeys) {
  const auto& fields = ChannelDetailFields();
  for (std::size_t i = 0; i < fields.size(); ++i)
    for (std::size_t j = i + 1; j < fields.size(); ++j) {
      EXPECT_NE(fields[i].key, fields[j].key);
      EXPECT_NE(fields[i].jsonKey, fields[j].jsonKey);
      EXPECT_NE(fields[i].member, fields[j].member);
    }
}

}  // namespace
}  // namespace tch::test
