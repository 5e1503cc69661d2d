/*
 * Builds what the tests run on: temporary data folders, routes from short station lists, and a
 * bench that collects the messages of its tables.
 */
#include "support/fixtures.h"

#include <fstream>
#include <random>

namespace tch::test {

TempDataDir::TempDataDir() {
  std::random_device rd;
  root_ = std::filesystem::temp_directory_path() /
          ("tch-norms-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(root_);
}

TempDataDir::~TempDataDir() {
  // The overload with an error code reports a failed removal without throwing, which a destructor
  // must not do.
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

void TempDataDir::Write(const std::string& relativePath, std::string_view bytes) const {
  const auto path = root_ / relativePath;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void FillRoute(Route& route, const std::vector<S>& stations) {
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const S& s = stations[i];
    StationEntry entry;
    // Numbers run on from 21153, so the third station is 21155.
    entry.numberText = std::to_string(21153 + i);
    entry.isTerminal = i == 0 || i + 1 == stations.size();
    entry.transitType = s.transit;
    entry.receiveEquipment = s.receive;
    entry.transmitEquipment = s.transmit;
    entry.lineEquipment = s.line;
    entry.lengthKm = s.length;
    route.AppendStation(entry);
  }
}

void FillRoute(Route& route, std::initializer_list<S> stations) {
  FillRoute(route, std::vector<S>(stations));
}

// The callback keeps `this`, so a Bench must stay where it was built. `messages` is declared
// before `tables` and therefore already exists.
Bench::Bench(const std::filesystem::path& root)
    : tables(root, [this](const std::string& m) { messages.push_back(m); }) {}

}  // namespace tch::test
