#include "tables/table_check_report.h"

namespace tch {

std::string SectionsSummary(long long sections) {
  if (sections <= 0)
    return "таблицы не позволяют рассчитать трассу даже из одного простого участка";
  const bool one = sections % 10 == 1 && sections % 100 != 11;
  return "таблицы позволяют рассчитать трассы до " + std::to_string(sections) +
         (one ? " простого участка" : " простых участков");
}

std::string TableCheckText(const TableSetCheck& check, const std::string& dataRootDescription) {
  std::string out = "Проверка нормативных таблиц\nПапка таблиц: " + dataRootDescription + "\n";
  for (const CheckedTable& table : check.tables) {
    out += '\n';
    for (std::size_t i = 0; i < table.catalogPaths.size(); ++i)
      out += table.catalogPaths[i] + " — " + table.readBy[i] + "\n";
    out += "  ";
    if (table.file.empty()) {
      out += "файл не найден";
    } else {
      out += "файл " + table.foundAs + ", строк: " + std::to_string(table.lines) +
             "; проверено полей: " + std::to_string(table.fieldsChecked);
    }
    out += "\n  ошибок: " + std::to_string(table.problems.size() + table.problemsNotListed);
    if (table.sections) {
      out += "; простых участков: до " + std::to_string(*table.sections);
    } else if (!table.file.empty()) {
      out += "; поля не зависят от числа участков";
    }
    out += '\n';
    for (const TableProblem& problem : table.problems) out += problem.Line() + '\n';
    if (table.problemsNotListed > 0)
      out += "… и ещё ошибок в этой таблице: " + std::to_string(table.problemsNotListed) + '\n';
  }
  out += "\nИтого: таблиц " + std::to_string(check.tables.size()) + ", ошибок " +
         std::to_string(check.ProblemCount()) + "\n" + SectionsSummary(check.sections) + "\n";
  return out;
}

}  // namespace tch
