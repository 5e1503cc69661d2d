/*
 * Gathers the route's three figures in two walks over the station list and formats them as one
 * line of text. A null head leaves all three at zero.
 */
#include "norms/route_summary.h"

#include "norms/simple_sections.h"
#include "tables/number_text.h"

namespace tch {

RouteSummary SummariseRoute(const Station* head) {
  RouteSummary summary;
  for (const Station* s = head; s != nullptr; s = s->next) {
    ++summary.stations;
    summary.lengthKm += s->lengthKm;
  }
  // Stations after the last ТЧ point already count in the stations and length above, but form no
  // simple section here.
  ForEachSimpleSection(head,
                       [&summary](const Station&, const Station&) { ++summary.simpleSections; });
  return summary;
}

std::string RouteSummaryText(const RouteSummary& summary, std::string_view fileName) {
  std::string text = "Станций: " + GroupedInteger(summary.stations) +
                     " · простых участков: " + GroupedInteger(summary.simpleSections) + " · " +
                     GroupedInteger(summary.lengthKm) + " км";
  if (!fileName.empty()) text += " · " + std::string(fileName);
  return text;
}

}  // namespace tch
