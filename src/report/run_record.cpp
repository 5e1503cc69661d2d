#include "report/run_record.h"

#include <exception>
#include <new>

#include "norms/calculators.h"
#include "tables/norm_table.h"
#include "tables/table_cache.h"
#include "text/error.h"
#include "text/messages.h"

namespace tch::report {

RunRecord RunAndRecord(const Station* head, const std::filesystem::path& dataRoot,
                       ResultSheet& sheet, TableStore* store, ExplanationTrace* trace) {
  RunRecord record;
  try {
    const NormTables tables(
        dataRoot, [&](const std::string& message) { record.messages.push_back(message); });
    CalculationContext context{sheet, tables, store};
    context.trace = trace;
    // A run of the cache around the calculators' own, so that the files read
    // are still known when the calculators are done or stopped.
    const TableCache::Run run(context.loaded);
    try {
      RunNormCalculators(head, context);
    } catch (const std::bad_alloc&) {
      // The run stopped for want of memory (a long route's explanations,
      // say), not at a fault of the route or the tables.
      record.error = std::string(messages::OutOfMemory());
    } catch (const std::exception& error) {
      record.error = error.what();
      if (std::string detail = ErrorDetail(error); !detail.empty()) record.errorDetail = detail;
    } catch (...) {
      record.error = std::string(messages::UnknownError());
    }
    record.tablesRead = context.loaded.filesRead();
    record.tableBytes = context.loaded.bytesRead();
  } catch (const std::exception& error) {
    if (!record.error) record.error = error.what();
  }
  return record;
}

}  // namespace tch::report
