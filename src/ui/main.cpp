/*
 * Creates the QApplication first, then runs the program with default options.
 */
#include <QApplication>

#include "ui/start_up.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tch-norms"));
  return tch::ui::RunApplication();
}
