#include <QApplication>
#include <iostream>
#include <string>
#include <vector>

#include "tables/data_root.h"
#include "text/messages.h"
#include "ui/app/command_line.h"
#include "ui/app/export_main.h"
#include "ui/app/start_up.h"

int main(int argc, char* argv[]) {
  // --help and --version answer on standard output before any display is
  // opened.
  if (const auto text = tch::ui::InformationRequested({argv + 1, argv + argc})) {
    std::cout << *text;
    return 0;
  }
  // An export draws no window: the offscreen platform, whatever the display.
  if (tch::ui::ExportRequested({argv + 1, argv + argc}))
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tch-norms"));
  // QApplication has taken its own options off argv.
  tch::ui::DesktopArguments arguments;
  if (const auto problem = tch::ui::ReadDesktopArguments({argv + 1, argv + argc}, arguments)) {
    std::cerr << "tch-norms: " << *problem << '\n'
              << tch::ui::DesktopUsage() << tch::messages::SeeHelp("tch-norms") << '\n';
    return 2;
  }
  const tch::DataRoot dataRoot = tch::FindDataRoot(tch::ProcessDataRootSearch(arguments.dataRoot));
  if (arguments.exportFile) return tch::ui::RunExport(arguments, dataRoot, std::cerr);
  tch::ui::StartUpOptions options;
  options.dataRoot = dataRoot.path;
  options.dataRootSource = dataRoot.source;
  if (arguments.routeFile) options.routeFile = QString::fromLocal8Bit(*arguments.routeFile);
  return tch::ui::RunApplication(options);
}
