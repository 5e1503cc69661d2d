/*
 * Checks how station number texts become integers and how a Route keeps its stations as a singly
 * linked list. Appending converts the entry's text first and then links a station behind the tail,
 * and both appending and removing hand back the head, so the tests walk `next` from that pointer
 * to see the order. A text that cannot be converted must leave the list untouched. Removing the
 * last station has to leave a usable tail, or an empty route that can be filled again.
 */
#include "route/route.h"

#include <gtest/gtest.h>

#include "text/error.h"

namespace tch {
namespace {

// Sets only the number and length; the other fields keep the defaults of StationEntry.
StationEntry Entry(std::string number, int length = 100) {
  StationEntry entry;
  entry.numberText = std::move(number);
  entry.lengthKm = length;
  return entry;
}

TEST(ParseStationNumber, DropsLeadingUnfilledPositionsOnly) {
  EXPECT_EQ(ParseStationNumber("21153"), 21153);
  EXPECT_EQ(ParseStationNumber("  153"), 153);
  EXPECT_EQ(ParseStationNumber("__153"), 153);
  EXPECT_EQ(ParseStationNumber("00000"), 0);
  // Blanks are dropped at the front only, so "153  " fails with its blanks still in the message,
  // while five blanks shrink to '' before the conversion fails.
  const struct {
    const char* text;
    const char* message;
  } failures[] = {
      {"153  ", "'153  ' is not a valid integer value"},
      {"1 3", "'1 3' is not a valid integer value"},
      {"     ", "'' is not a valid integer value"},
      {"", "'' is not a valid integer value"},
      {"-12", "'-12' is not a valid integer value"},
      {"9999999999", "'9999999999' is not a valid integer value"},
  };
  for (const auto& f : failures) {
    try {
      ParseStationNumber(f.text);
      ADD_FAILURE() << f.text;
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), f.message);
    }
  }
}

TEST(Route, AppendsBehindTheLastStationAndKeepsTheHead) {
  Route route;
  EXPECT_TRUE(route.empty());
  StationEntry first = Entry("21153", 200);
  first.isTerminal = true;
  first.transitType = 0;
  first.transmitEquipment = 1;
  first.lineEquipment = 13;
  Station* head = route.AppendStation(first);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->number, 21153);
  EXPECT_TRUE(head->isTerminal);
  EXPECT_EQ(head->transitType, 0);
  // The entry never set receive equipment, so the default -1 must arrive unchanged.
  EXPECT_EQ(head->receiveEquipment, -1);
  EXPECT_EQ(head->transmitEquipment, 1);
  EXPECT_EQ(head->lineEquipment, 13);
  EXPECT_EQ(head->lengthKm, 200);
  EXPECT_EQ(head->next, nullptr);

  // The return value is the head and not the station just added.
  EXPECT_EQ(route.AppendStation(Entry("  154")), head);
  EXPECT_EQ(route.AppendStation(Entry("155", 0)), head);
  ASSERT_EQ(route.size(), 3u);
  EXPECT_EQ(head->next->number, 154);
  EXPECT_EQ(head->next->next->number, 155);
  EXPECT_EQ(head->next->next->next, nullptr);
}

TEST(Route, AFailedNumberAppendsNothing) {
  Route route;
  Station* head = route.AppendStation(Entry("1"));
  EXPECT_THROW(route.AppendStation(Entry("153  ")), Error);
  EXPECT_EQ(route.size(), 1u);
  // Together with the size this shows that no half-built station was left linked behind the head.
  EXPECT_EQ(head->next, nullptr);
}

TEST(Route, RemoveLastStationTakesOffTheTailOnly) {
  Route route;
  EXPECT_EQ(route.RemoveLastStation(), nullptr);  // an empty Route: nothing happens
  EXPECT_TRUE(route.empty());
  Station* head = route.AppendStation(Entry("1"));
  route.AppendStation(Entry("2"));
  route.AppendStation(Entry("3"));
  EXPECT_EQ(route.RemoveLastStation(), head);
  ASSERT_EQ(route.size(), 2u);
  EXPECT_EQ(head->next->number, 2);
  EXPECT_EQ(head->next->next, nullptr);
  // The new last Station is the tail again: an append links behind it.
  route.AppendStation(Entry("4"));
  ASSERT_EQ(route.size(), 3u);
  EXPECT_EQ(head->next->next->number, 4);
  EXPECT_EQ(head->next->next->next, nullptr);
  EXPECT_EQ(route.RemoveLastStation(), head);
  EXPECT_EQ(route.RemoveLastStation(), head);
  EXPECT_EQ(head->next, nullptr);
  ASSERT_EQ(route.size(), 1u);
  // Taking off the only Station empties the Route; the next append makes a
  // new head.
  EXPECT_EQ(route.RemoveLastStation(), nullptr);
  EXPECT_TRUE(route.empty());
  EXPECT_EQ(route.size(), 0u);
  // `head` is not used from here on, because its station has been taken off; the new head comes
  // from this append.
  Station* again = route.AppendStation(Entry("5"));
  EXPECT_EQ(route.head(), again);
  EXPECT_EQ(again->number, 5);
  EXPECT_EQ(route.AppendStation(Entry("6")), again);
  EXPECT_EQ(again->next->number, 6);
}

TEST(Route, FreesAMillionStationsWithoutRecursion) {
  Route route;
  // At this length one nested call per station could exhaust the stack. Appending must not walk
  // the list either: that would take about 5·10^11 steps in total.
  for (int i = 0; i < 1'000'000; ++i) route.AppendStation(Entry("1"));
  EXPECT_EQ(route.size(), 1'000'000u);
  route.FreeRoute();
  EXPECT_TRUE(route.empty());
  EXPECT_EQ(route.head(), nullptr);
  route.FreeRoute();  // an empty Route: nothing happens
  EXPECT_TRUE(route.empty());
}

}  // namespace
}  // namespace tch
