#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "norms/explanation.h"
#include "norms/result_sheet.h"
#include "tables/norm_table.h"
#include "tables/table_cache.h"

namespace tch {

// What a calculator reaches besides the Route: the result cells it writes
// and the norm tables it reads.
struct CalculationContext {
  ResultSheet& sheet;
  const NormTables& tables;
  // Tables kept over many runs (a batch of routes), checked against their
  // files at every run; none: each run reads its tables afresh.
  TableStore* store = nullptr;
  // The tables read in the current run (RunNormCalculators opens the run).
  TableCache loaded{tables, store};
  // Where the calculators record how they obtain their figures; null: they
  // record nothing.
  ExplanationTrace* trace = nullptr;

  // How a calculator loads a norm table: once a run for each file.
  const NormTable& LoadNormTable(std::string_view catalogPath) { return loaded.Load(catalogPath); }

  // ReadTableField and ReadTableNumber, each read recorded in the trace.
  std::string ReadField(const NormTable& table, long long line, long long field) {
    std::string text = ReadTableField(table, line, field);
    if (trace != nullptr) RecordRead(table, line, field, text, std::nullopt);
    return text;
  }
  float ReadNumber(const NormTable& table, long long line, long long field) {
    const float value = ReadTableNumber(table, line, field);
    if (trace != nullptr) RecordRead(table, line, field, ReadTableField(table, line, field), value);
    return value;
  }

 private:
  [[gnu::cold, gnu::noinline]] void RecordRead(const NormTable& table, long long line,
                                               long long field, std::string text,
                                               std::optional<float> value) {
    if (ClauseExplanation* e = trace->current())
      e->Read(table.catalogPath, line, field, text, value);
  }
};

// The recording API of the calculators. Both do nothing when no trace is
// attached; the recording function is then not called, so nothing it would
// compute is computed.
//
// Starts the explanation of the clauses a calculator fills over the route at
// `head`.
inline void Record(CalculationContext& context, const Station* head,
                   std::initializer_list<Clause> clauses) {
  if (context.trace != nullptr) context.trace->Open(clauses, head);
}
// The explanation being made, or null when no trace is attached: for a
// calculator whose steps record through a helper object of its own.
inline ClauseExplanation* Explanation(CalculationContext& context) {
  return context.trace != nullptr ? context.trace->current() : nullptr;
}
// Records into the explanation being made: record(ClauseExplanation&).
template <class Recording>
void Record(CalculationContext& context, Recording&& record) {
  if (context.trace == nullptr) return;
  if (ClauseExplanation* e = context.trace->current()) record(*e);
}

}  // namespace tch
