// A table set's manifest and a table as a grid over arbitrary bytes.
//
// Input: the bytes of a file, read both as a manifest DATA/SET.txt and as a
// norm table opened in the grid editor. The manifest reader never throws;
// every problem names a line of the file (or none), every value it keeps is
// UTF-8, and the status is one of the four or named as a problem. The grid
// of the bytes writes back to bytes that read as the same grid, unless a
// text holds a character Windows-1251 lacks (then it is refused with a
// reason), and its lines are checked as the table check checks them.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "tables/table_grid.h"
#include "tables/table_set.h"
#include "text/lines.h"
#include "text/utf8.h"

namespace {

using tch::fuzz::Fail;

void CheckManifest(std::string_view bytes) {
  const tch::TableSetManifest manifest = tch::ParseTableSetManifest(bytes);
  const std::size_t lines = tch::LineViews(bytes).size();
  bool statusNamed = manifest.status.empty();
  for (const tch::ManifestProblem& problem : manifest.problems) {
    if (problem.line > lines) Fail("a problem names line " + std::to_string(problem.line));
    if (problem.what.find("статус") != std::string::npos) statusNamed = true;
  }
  for (const std::string* value :
       {&manifest.name, &manifest.document, &manifest.order, &manifest.edition, &manifest.purpose,
        &manifest.status, &manifest.transcribedBy, &manifest.transcribedOn})
    if (!tch::IsValidUtf8(*value)) Fail("a manifest value is not UTF-8");
  const bool known =
      manifest.status == tch::kStatusIllustrative || manifest.status == tch::kStatusTranscribed ||
      manifest.status == tch::kStatusDoubleEntry || manifest.status == tch::kStatusExamples;
  if (!known && !statusNamed) Fail("a status not of the four is taken silently");
}

void CheckGrid(std::string_view bytes) {
  const tch::TableGrid grid = tch::ReadTableGrid(bytes);
  std::string why;
  const std::optional<std::string> written = tch::TableGridBytes(grid, why);
  if (!written) {
    if (why.empty()) Fail("a grid refused without a reason");
    return;
  }
  const tch::TableGrid again = tch::ReadTableGrid(*written);
  if (again.rows != grid.rows || again.rests != grid.rests)
    Fail("a grid written and read back is another grid");
  tch::CheckTableLines("DATA\\A_CH_H\\P1T2.TXT", grid.Lines());
  tch::CheckTableLines("DATA\\Psof_M_Shum\\P1T14.TXT", grid.Lines());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckManifest(bytes);
  CheckGrid(bytes);
  return 0;
}
