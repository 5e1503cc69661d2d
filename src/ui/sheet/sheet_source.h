#pragma once

// What the desktop application knows of the last calculation, kept for the
// norm sheet that "Печать…", "Экспорт…" and "Графики" show: the route's
// stations (the dialog frees its Route once the norms are computed), the
// "not found" messages, the error that stopped the run, and the table files
// it read; and how its figures were obtained, recorded when first asked for.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "norms/calculators.h"
#include "norms/explanation.h"
#include "norms/result_sheet.h"
#include "report/norm_sheet.h"
#include "route/station.h"
#include "tables/data_root.h"

namespace tch::ui {

class SheetSource {
 public:
  // `cells` are the results window's; the tables are read under `dataRoot`.
  SheetSource(const ResultSheet& cells, DataRoot dataRoot);

  // `calculation` with the run recorded around it: the same cells, the same
  // message boxes and the same error thrown on, and afterwards this source
  // knows the route, the messages, the error and the files read. The run
  // itself records no explanation.
  NormCalculation Recording(NormCalculation calculation);

  // The route file the shown route came from, asked when a sheet is built;
  // none (the default): a route typed in.
  using RouteFileName = std::function<std::optional<std::string>()>;
  void setRouteFileName(RouteFileName name) { routeFileName_ = std::move(name); }
  // The channel's details of the shown route, asked when a sheet is built;
  // none: empty details.
  using ChannelDetailsOf = std::function<ChannelDetails()>;
  void setChannelDetails(ChannelDetailsOf details) { channelDetails_ = std::move(details); }

  // The folder of the tables after a switch of the table set.
  void setDataRoot(DataRoot dataRoot) { dataRoot_ = std::move(dataRoot); }

  // The sheet of the last run (dated now); of an empty route before any.
  report::NormSheet Build() const;

  // How the last run's figures were obtained, a route typed in or opened
  // from a file alike: on the first call the run is made again with the
  // explanation trace, over the same stations and the table files as the
  // run read them (a table edited since changes nothing), showing no
  // message; later calls give the same trace until the next run.
  const ExplanationTrace& explanations() const;
  // Whether the last run's explanations are recorded yet.
  bool explained() const { return last_->explained; }

 private:
  struct Run {
    std::vector<StationEntry> stations;
    report::RunRecord record;
    NormCalculation calculation;  // the calculators as run, to run again
    std::filesystem::path dataRoot;
    bool explained = false;
    ExplanationTrace explanations;
  };

  const ResultSheet& cells_;
  DataRoot dataRoot_;
  RouteFileName routeFileName_;
  ChannelDetailsOf channelDetails_;
  // Shared with the recording calculation, which may outlive a copy of it.
  std::shared_ptr<Run> last_ = std::make_shared<Run>();
};

}  // namespace tch::ui
