/*
 * Turns a finished TableSetCheck into Russian plain text: a heading with the folder, a block for
 * each table with its spellings, counts and listed problems, and last the totals with the section
 * reach in words.
 */
#include "tables/table_check_report.h"

#include "text/integer_text.h"

namespace tch {

std::string SectionsSummary(long long sections) {
  if (sections <= 0)
    return "таблицы не позволяют рассчитать трассу даже из одного простого участка";
  // Russian uses the singular after numbers ending in 1 but not in 11: 21 gives «простого
  // участка», 11 and 25 give «простых участков».
  const bool one = sections % 10 == 1 && sections % 100 != 11;
  return "таблицы позволяют рассчитать трассы до " + IntegerText(sections) +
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
      out += "файл " + table.foundAs + ", строк: " + IntegerText(table.lines) +
             "; проверено полей: " + IntegerText(table.fieldsChecked);
    }
    out += "\n  ошибок: " + IntegerText(table.problems.size() + table.problemsNotListed);
    // Tests whether a reach is set, not its value, so a reach of 0 is printed. A table not found
    // and without a reach gets neither remark.
    if (table.sections) {
      out += "; простых участков: до " + IntegerText(*table.sections);
    } else if (!table.file.empty()) {
      out += "; поля не зависят от числа участков";
    }
    out += '\n';
    for (const TableProblem& problem : table.problems) out += problem.Line() + '\n';
    if (table.problemsNotListed > 0)
      out += "… и ещё ошибок в этой таблице: " + IntegerText(table.problemsNotListed) + '\n';
  }
  out += "\nИтого: таблиц " + IntegerText(check.tables.size()) + ", ошибок " +
         IntegerText(check.ProblemCount()) + "\n" + SectionsSummary(check.sections) + "\n";
  return out;
}

}  // namespace tch
