/*
 * Serves the open and save dialogs of a window tree from one shared FilePlaces object, kept as a
 * direct child of the topmost window and found there by its object name. Choose() opens in
 * StartFolder(), and a successful choice goes through RememberFolder() into the settings, so it
 * shapes where a later dialog starts. The route file set on the object outranks that stored folder
 * and also supplies proposed names. The two message box questions at the end use none of this
 * state.
 */
#include "ui/app/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QWidget>

namespace tch::ui {
namespace {

const QString kLastFolderKey = QStringLiteral("lastFolder");

// The window at the top of `widget`'s parents: the results window for the
// windows it owns.
QWidget& RootWindow(QWidget& widget) {
  // Climbs past window borders, where QWidget::window() would stop at the nearest window, so a
  // dialog owned by the results window shares that window's FilePlaces.
  QWidget* root = &widget;
  while (root->parentWidget() != nullptr) root = root->parentWidget();
  return *root;
}

// The filter's text is the key: the first exact match wins, and an unknown text gives an empty
// suffix, so no extension is added.
QString SuffixOf(const FileRequest& request, const QString& filter) {
  for (const FileFilter& f : request.filters)
    if (f.filter == filter) return f.suffix;
  return {};
}

}  // namespace

FilePlaces::FilePlaces(QObject* parent, const QString& settingsFile)
    : QObject(parent),
      settings_(settingsFile.isEmpty()
                    ? std::make_unique<QSettings>(QStringLiteral("tch-norms"),
                                                  QStringLiteral("tch-norms"))
                    : std::make_unique<QSettings>(settingsFile, QSettings::IniFormat)) {
  setObjectName(QStringLiteral("FilePlaces"));
}

FilePlaces::~FilePlaces() = default;

QString FilePlaces::LastFolder() const { return settings_->value(kLastFolderKey).toString(); }

QString FilePlaces::StartFolder() const {
  if (!routeFile_.isEmpty()) {
    // absolutePath() resolves a relative name against the working directory and checks nothing on
    // disk, hence the isDir() test: a folder since removed falls through to the next choice.
    const QString folder = QFileInfo(routeFile_).absolutePath();
    if (QFileInfo(folder).isDir()) return folder;
  }
  const QString last = LastFolder();
  if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
  return QDir::currentPath();
}

QString FilePlaces::ProposedName(const QString& suffix, const QString& fallback) const {
  if (routeFile_.isEmpty()) return fallback;
  // Only the last extension is dropped: "a.b.txt" with ".pdf" gives "a.b.pdf". The suffix brings
  // its own dot, unlike FileFilter::suffix.
  return QFileInfo(routeFile_).completeBaseName() + suffix;
}

void FilePlaces::RememberFolder(const QString& chosenFile) {
  settings_->setValue(kLastFolderKey, QFileInfo(chosenFile).absolutePath());
  // Written out at once rather than at a later turn of the event loop, so the folder survives an
  // abrupt end.
  settings_->sync();
}

QString FilePlaces::Choose(QWidget* parent, const FileRequest& request, QString* filterSuffix) {
  QFileDialog dialog(parent, request.title, StartFolder());
  dialog.setObjectName(QStringLiteral("FileDialog"));
  // The program's own dialog on every desktop: it gives a name typed without
  // an extension the filter's one before it asks about replacing the file,
  // which a desktop's dialog may check first.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  QStringList filters;
  for (const FileFilter& f : request.filters) filters << f.filter;
  dialog.setNameFilters(filters);
  if (request.forSaving) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // filterSelected reports only a choice made in the dialog, so the first filter's suffix has to
    // be set by hand.
    if (!request.filters.empty()) dialog.setDefaultSuffix(request.filters.front().suffix);
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog, &request](const QString& filter) {
              dialog.setDefaultSuffix(SuffixOf(request, filter));
            });
    if (!request.proposedName.isEmpty()) dialog.selectFile(request.proposedName);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString chosen = dialog.selectedFiles().front();
  // A cancelled dialog never gets here, and the caller's string keeps its old value.
  if (filterSuffix != nullptr) *filterSuffix = SuffixOf(request, dialog.selectedNameFilter());
  RememberFolder(chosen);
  return chosen;
}

// The old object goes first, so that one child carries the name and FilePlacesOf() finds the new
// one. References handed out earlier end here, and the new object starts with no route file.
FilePlaces& InstallFilePlaces(QWidget& window, const QString& settingsFile) {
  QWidget& root = RootWindow(window);
  if (auto* places =
          root.findChild<FilePlaces*>(QStringLiteral("FilePlaces"), Qt::FindDirectChildrenOnly))
    delete places;
  return *new FilePlaces(&root, settingsFile);
}

FilePlaces& FilePlacesOf(QWidget& widget) {
  QWidget& root = RootWindow(widget);
  if (auto* places =
          root.findChild<FilePlaces*>(QStringLiteral("FilePlaces"), Qt::FindDirectChildrenOnly))
    return *places;
  return *new FilePlaces(&root, {});
}

bool MayReplaceFile(QWidget* parent, const QString& path) {
  if (!QFileInfo::exists(path)) return true;
  QMessageBox box(
      QMessageBox::Warning, QStringLiteral("Замена файла"),
      QStringLiteral("Файл «%1» уже существует. Заменить его?").arg(QDir::toNativeSeparators(path)),
      QMessageBox::Yes | QMessageBox::No, parent);
  box.setObjectName(QStringLiteral("ReplaceFileQuestion"));
  box.setTextFormat(Qt::PlainText);  // a path is no markup
  box.button(QMessageBox::Yes)->setText(QStringLiteral("Заменить"));
  box.button(QMessageBox::No)->setText(QStringLiteral("Отмена"));
  // Enter and Escape both keep the existing file.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

bool MayDropUnsavedChanges(QWidget* parent, const QString& title, const QString& text,
                           const QString& objectName, const std::function<bool()>& save) {
  QMessageBox box(QMessageBox::Warning, title, text,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  box.setObjectName(objectName);
  // File names in the text are no markup.
  box.setTextFormat(Qt::PlainText);
  box.button(QMessageBox::Save)->setText(QStringLiteral("Сохранить"));
  box.button(QMessageBox::Discard)->setText(QStringLiteral("Не сохранять"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save:
      return save();
    case QMessageBox::Discard:
      return true;
    default:
      return false;
  }
}

}  // namespace tch::ui
