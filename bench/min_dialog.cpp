// The least Qt Widgets program that shows one dialog, titled as the route
// entry dialog: the floor for the desktop application's start-up.
#include <QApplication>
#include <QDialog>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Ввод трассы"));
  dialog.resize(640, 400);
  dialog.show();
  return app.exec();
}
