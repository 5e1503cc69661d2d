#include "ui/start_up.h"

#include <QApplication>
#include <exception>
#include <memory>

#include "ui/app_services.h"
#include "ui/results_window.h"

namespace tch::ui {

int RunApplication(const StartUpOptions& options) {
  QString failure;
  try {
    SetHelpFile(QStringLiteral("Помощь.hlp"));
    // The first window created is the main window.
    auto form1 = std::make_unique<ResultsWindow>();
    Form1 = form1.get();
    auto form2 = std::make_unique<RouteDialog>(form1->sheet(), options.dataRoot);
    Form2 = form2.get();
    if (options.calculation) form2->setCalculation(options.calculation);
    form1->show();
    QApplication::exec();
    Form2 = nullptr;
    Form1 = nullptr;
  } catch (const std::exception& error) {
    Form2 = nullptr;
    Form1 = nullptr;
    failure = ErrorMessageText(error);
  }
  if (!failure.isNull()) ShowMessage(failure);
  return 0;
}

}  // namespace tch::ui
