// The least Qt Widgets program that shows one dialog, titled as the route
// entry dialog: the floor for the desktop application's start-up.
//   min_dialog           the dialog alone: no text is drawn, and Qt's fonts
//                        (the font configuration, a font) are never started
//   min_dialog --label   the dialog with one label of its title: the least
//                        dialog with text, which starts Qt's fonts as every
//                        dialog a user reads must
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Ввод трассы"));
  dialog.resize(640, 400);
  if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
    auto* label = new QLabel(dialog.windowTitle(), &dialog);
    label->move(8, 8);
  }
  dialog.show();
  return app.exec();
}
