#include "ui/sheet/sheet_source.h"

#include <QString>
#include <ctime>
#include <exception>
#include <utility>

#include "norms/calculation_context.h"
#include "route/route.h"
#include "tables/norm_table.h"
#include "tables/table_cache.h"
#include "tch_build_config.h"
#include "text/error.h"
#include "text/messages.h"
#include "ui/app/app_services.h"
#include "ui/app/data_root_label.h"

namespace tch::ui {

SheetSource::SheetSource(const ResultSheet& cells, DataRoot dataRoot)
    : cells_(cells), dataRoot_(std::move(dataRoot)) {}

NormCalculation SheetSource::Recording(NormCalculation calculation) {
  return [calculation = std::move(calculation), last = last_](const Station* head,
                                                              CalculationContext& context) {
    auto run = std::make_shared<Run>();
    run->stations = RouteEntries(head);
    run->calculation = calculation;
    run->dataRoot = context.tables.dataRoot();
    // The tables as the dialog's, their "not found" messages shown to the user
    // and kept for the sheet.
    const NormTables tables(context.tables.dataRoot(), [run](const std::string& message) {
      run->record.messages.push_back(message);
      ShowMessage(TableNotFoundText(message));
    });
    CalculationContext recorded{context.sheet, tables};
    // The files read and their bytes, from which the sheet's digests come
    // (no table file read a second time for them).
    const auto recordFilesRead = [&run, &recorded] {
      run->record.tablesRead = recorded.loaded.filesRead();
      run->record.tableBytes = recorded.loaded.bytesRead();
    };
    {
      // A run of the cache around the calculators' own keeps the list of the
      // files read until they are done or stopped.
      const TableCache::Run cacheRun(recorded.loaded);
      try {
        calculation(head, recorded);
      } catch (const std::exception& error) {
        run->record.error = error.what();
        if (std::string detail = ErrorDetail(error); !detail.empty())
          run->record.errorDetail = detail;
        recordFilesRead();
        *last = std::move(*run);
        throw;
      } catch (...) {
        run->record.error = std::string(messages::UnknownError());
        recordFilesRead();
        *last = std::move(*run);
        throw;
      }
      recordFilesRead();
    }
    *last = std::move(*run);
  };
}

const ExplanationTrace& SheetSource::explanations() const {
  Run& run = *last_;
  if (run.explained || !run.calculation) return run.explanations;
  run.explained = true;
  run.explanations.Clear();
  Route route;
  try {
    for (const StationEntry& station : run.stations) route.AppendStation(station);
  } catch (const std::exception&) {
    return run.explanations;  // entries of a route that was computed always convert
  }
  // Into cells of its own: the window's show the run already made. A run
  // stopped at an error is explained up to it, as it went.
  ResultSheet cells;
  const NormTables tables(run.dataRoot, [](const std::string&) {});
  CalculationContext context{cells, tables};
  context.loaded.Replay(run.record.tableBytes);
  context.trace = &run.explanations;
  const TableCache::Run cacheRun(context.loaded);
  try {
    run.calculation(route.head(), context);
  } catch (...) {
  }
  return run.explanations;
}

report::NormSheet SheetSource::Build() const {
  const report::SheetSources sources{cells_,
                                     last_->record,
                                     last_->stations,
                                     routeFileName_ ? routeFileName_() : std::nullopt,
                                     dataRoot_,
                                     report::SheetDateTime(std::time(nullptr)),
                                     std::string(kVersion),
                                     channelDetails_ ? channelDetails_() : ChannelDetails()};
  return report::BuildNormSheet(sources);
}

}  // namespace tch::ui
