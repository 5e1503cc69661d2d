// Compiled by ctest only: a cell named by a control name that no cell has must
// not compile. Built with TCH_SPELT_RIGHT, the same call names a real cell and
// compiles, which shows the failure comes from the name alone.

#include "norms/result_sheet.h"

void SetAMisspeltCell(tch::ResultSheet& sheet) {
#ifdef TCH_SPELT_RIGHT
  sheet.SetText("StaticText60", "1");
#else
  sheet.SetText("StaticText6O", "1");  // a letter O for the zero
#endif
}
