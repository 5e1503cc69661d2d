/*
 * Lists the sets of norm tables that can be found, and lets the user switch to one, add a folder,
 * compare a set with the one in use or edit a table. TableSetInUse holds the shared state: the
 * current root, the search, and the settings that keep the added folders and the choice between
 * runs. The dialog keeps only found_, a list read from there. Actions that change the sets go
 * through TableSetInUse first and call Refresh() afterwards, which keeps the rows and found_ in
 * step. At start-up StartingRoot() weighs the kept choice against the root that was found.
 */
#include "ui/results/table_set_dialog.h"

#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "protocol/table_examples.h"
#include "tables/norm_table.h"
#include "tables/table_check.h"
#include "tables/table_check_report.h"
#include "tables/table_comparison.h"
#include "tables/table_grid.h"
#include "tables/table_layouts.h"
#include "text/integer_text.h"
#include "ui/app/app_services.h"
#include "ui/app/file_writing.h"
#include "ui/results/results_window.h"
#include "ui/results/table_grid_editor.h"

namespace tch::ui {
namespace {

namespace fs = std::filesystem;

// What is stored under these keys outlives a run; renaming one would lose the users' entries.
const QString kAddedKey = QStringLiteral("tableSets/added");
const QString kChosenKey = QStringLiteral("tableSets/chosen");

// StartingRoot() has to be given the same file name as the TableSetInUse constructor, or it looks
// for the choice elsewhere than Switch() wrote it.
std::unique_ptr<QSettings> OpenSettings(const QString& file) {
  return file.isEmpty()
             ? std::make_unique<QSettings>(QStringLiteral("tch-norms"), QStringLiteral("tch-norms"))
             : std::make_unique<QSettings>(file, QSettings::IniFormat);
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The fifteen table files, each by its first catalogue spelling.
std::vector<const TableLayout*> TableFiles() {
  // Static because the returned pointers point into it; they would dangle with a local vector.
  static const std::vector<TableLayout> kLayouts = CatalogueLayouts();
  std::vector<const TableLayout*> files;
  std::set<std::string> seen;
  for (const TableLayout& layout : kLayouts) {
    // Spellings that differ only in case count as one file: of DATA/A.TXT and data/a.txt only the
    // first met is kept. The cast to unsigned char is needed because tolower() is undefined for
    // negative values.
    std::string lower(layout.catalogPath);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (seen.insert(lower).second) files.push_back(&layout);
  }
  return files;
}

// What the table check and the worked examples say of a set, briefly.
std::string CheckSummary(const fs::path& folder) {
  const TableSetCheck check = CheckNormTables(folder);
  std::string out = "Проверка таблиц: таблиц " + IntegerText(check.tables.size()) + ", ошибок " +
                    IntegerText(check.ProblemCount()) + "; " + SectionsSummary(check.sections) +
                    "\n";
  const protocol::ExamplesCheck examples = protocol::CheckTableExamples(folder);
  // A set without examples gets its own sentence, so that it does not read as if examples had been
  // tried and had passed.
  if (examples.examples.empty()) return out + "Примеров документа нет.\n";
  std::size_t failed = 0;
  for (const protocol::ExampleResult& example : examples.examples)
    failed += example.passed() ? 0 : 1;
  return out + "Примеры документа: " + IntegerText(examples.examples.size()) +
         ", не сошлись: " + IntegerText(failed) + "\n";
}

}  // namespace

// TableSetOf() looks among a window's direct children, so `parent` has to be that window for this
// object to be found.
TableSetInUse::TableSetInUse(DataRoot root, DataRootSearch search, const QString& settingsFile,
                             QObject* parent)
    : QObject(parent),
      root_(std::move(root)),
      search_(std::move(search)),
      settings_(OpenSettings(settingsFile)) {
  setObjectName(QStringLiteral("TableSetInUse"));
}

TableSetInUse::~TableSetInUse() = default;

std::vector<fs::path> TableSetInUse::AddedFolders() const {
  std::vector<fs::path> folders;
  for (const QString& folder : settings_->value(kAddedKey).toStringList())
    folders.push_back(FileSystemPath(folder));
  return folders;
}

// Folders are compared by their text: the same spelling is stored once, another spelling of the
// same folder is a second entry. sync() writes the settings at once, not at some later time.
void TableSetInUse::AddFolder(const fs::path& folder) {
  QStringList folders = settings_->value(kAddedKey).toStringList();
  const QString added = QString::fromStdString(folder.string());
  if (!folders.contains(added)) folders << added;
  settings_->setValue(kAddedKey, folders);
  settings_->sync();
}

std::vector<FoundTableSet> TableSetInUse::Sets() const {
  std::vector<fs::path> added = AddedFolders();
  // The set in use is offered even when it is none of the others (chosen
  // at an earlier start).
  added.insert(added.begin(), root_.path);
  std::vector<FoundTableSet> sets = FindTableSets(search_, added);
  // Read a second time because `added` now also holds root_.path; only this list tells what the
  // user really added.
  const std::vector<fs::path> userAdded = AddedFolders();
  for (FoundTableSet& set : sets) {
    // Path equality compares the spelling and does not look at the disk.
    set.inUse = set.folder == root_.path;
    // The set in use that no search found and the user did not add here:
    // chosen at an earlier start.
    if (set.inUse && set.added && std::ranges::find(userAdded, set.folder) == userAdded.end())
      set.origin = DataRootOrigin(root_.source);
  }
  return sets;
}

// The root is set and stored before the signal, so a receiver that asks root() already gets the
// new set. The folder is not tested here; ChooseSelected() makes sure beforehand that it holds
// data.
void TableSetInUse::Switch(const fs::path& folder) {
  root_ = {folder, DataRootSource::Chosen};
  settings_->setValue(kChosenKey, QString::fromStdString(folder.string()));
  settings_->sync();
  emit switched(root_);
}

// A root given by option or environment goes before the kept choice, and the choice before a root
// found in another way. A kept folder that holds no tables now is passed over but stays in the
// settings, so it counts again at a later start if its tables are back.
DataRoot TableSetInUse::StartingRoot(const DataRoot& found, const QString& settingsFile) {
  if (found.source == DataRootSource::Option || found.source == DataRootSource::Environment)
    return found;
  const QString kept = OpenSettings(settingsFile)->value(kChosenKey).toString();
  if (kept.isEmpty()) return found;
  const fs::path folder = FileSystemPath(kept);
  if (!HoldsNormTables(folder)) return found;
  return {folder, DataRootSource::Chosen};
}

// The installed set is refused whatever its access rights are. For the others the DATA folder
// itself has to be writable; single files are not tested, so one that cannot be written shows up
// only on saving.
bool MayChangeTableSet(const FoundTableSet& set) {
  if (set.source == DataRootSource::Installation) return false;
  const fs::path data = ResolveTablePath(set.folder, "DATA");
  return !data.empty() && ::access(data.c_str(), W_OK) == 0;
}

TableSetDialog::TableSetDialog(TableSetInUse& sets, QWidget* parent)
    : QDialog(parent), sets_(sets) {
  setObjectName(QStringLiteral("TableSetDialog"));
  setWindowTitle(QStringLiteral("Набор таблиц"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("TableSetList"));
  details_ = new QPlainTextEdit(this);
  details_->setObjectName(QStringLiteral("TableSetDetails"));
  details_->setReadOnly(true);
  details_->setLineWrapMode(QPlainTextEdit::NoWrap);
  details_->setFont(FixedPitchFont());
  tableBox_ = new QComboBox(this);
  tableBox_->setObjectName(QStringLiteral("TableFileBox"));
  // The entry shows who reads the table, but its data is the bare catalogue path, which the edit
  // button hands to EditSelected().
  for (const TableLayout* layout : TableFiles())
    tableBox_->addItem(Text(std::string(layout->catalogPath) + " — " + layout->readBy),
                       Text(std::string(layout->catalogPath)));

  const auto button = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    return b;
  };
  QPushButton* choose = button("ChooseTableSetButton", QStringLiteral("Выбрать"));
  QPushButton* add = button("AddTableSetButton", QStringLiteral("Добавить папку…"));
  QPushButton* compare =
      button("CompareTableSetsButton", QStringLiteral("Сравнить с используемым"));
  QPushButton* edit = button("EditTableButton", QStringLiteral("Изменить"));
  QPushButton* close = button("CloseButton", QStringLiteral("Закрыть"));
  connect(list_, &QListWidget::currentRowChanged, this, Guarded([this] { ShowSelected(); }));
  connect(choose, &QPushButton::clicked, this, Guarded([this] { ChooseSelected(); }));
  connect(add, &QPushButton::clicked, this, Guarded([this] { AddFolder(); }));
  connect(compare, &QPushButton::clicked, this, Guarded([this] { CompareSelected(); }));
  connect(edit, &QPushButton::clicked, this,
          Guarded([this] { EditSelected(tableBox_->currentData().toString().toStdString()); }));
  connect(close, &QPushButton::clicked, this, &QDialog::close);

  auto* setButtons = new QHBoxLayout;
  setButtons->addWidget(choose);
  setButtons->addWidget(add);
  setButtons->addWidget(compare);
  setButtons->addStretch();
  auto* tableRow = new QHBoxLayout;
  tableRow->addWidget(new QLabel(QStringLiteral("Таблица:"), this));
  tableRow->addWidget(tableBox_, 1);
  tableRow->addWidget(edit);
  tableRow->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Найденные наборы:"), this));
  layout->addWidget(list_);
  layout->addLayout(setButtons);
  layout->addWidget(details_, 1);
  layout->addLayout(tableRow);
  resize(860, 600);
  Refresh();
}

void TableSetDialog::Refresh() {
  // Asked before found_ is replaced, since Selected() looks the current row up in it. The
  // selection is then kept by folder, not by row: a set at row 2 stays selected when an added
  // folder moves it to row 3. With nothing selected, as on the first call, the set in use is
  // taken.
  const std::optional<FoundTableSet> selected = Selected();
  found_ = sets_.Sets();
  // While the list is rebuilt its rows do not match found_, so no row change may reach
  // ShowSelected().
  list_->blockSignals(true);
  list_->clear();
  int current = 0;
  for (std::size_t i = 0; i < found_.size(); ++i) {
    const FoundTableSet& set = found_[i];
    QString line = Text(set.holdsData ? set.info.Summary() : "папки DATA нет") +
                   QStringLiteral(" — ") + Text(set.folder.string()) + QStringLiteral(" (") +
                   Text(set.origin) + QStringLiteral(")");
    if (set.inUse) line += QStringLiteral("  ← используется");
    list_->addItem(line);
    if (selected ? set.folder == selected->folder : set.inUse) current = static_cast<int>(i);
  }
  list_->blockSignals(false);
  list_->setCurrentRow(current);
  // Called directly too, because setCurrentRow() reports only a change: with an empty list no
  // signal would come and the old details would stay.
  ShowSelected();
}

// Returns a copy, so that a caller can go on using the set after a Refresh() has replaced found_.
std::optional<FoundTableSet> TableSetDialog::Selected() const {
  const int row = list_ ? list_->currentRow() : -1;
  if (row < 0 || row >= static_cast<int>(found_.size())) return std::nullopt;
  return found_[static_cast<std::size_t>(row)];
}

// A folder that is not in found_ leaves the selection where it was; EditSelected() tests for that.
void TableSetDialog::Select(const fs::path& folder) {
  for (std::size_t i = 0; i < found_.size(); ++i)
    if (found_[i].folder == folder) list_->setCurrentRow(static_cast<int>(i));
}

void TableSetDialog::ShowSelected() {
  const std::optional<FoundTableSet> set = Selected();
  if (!set) {
    details_->clear();
    return;
  }
  std::string text = set->folder.string() + " (" + set->origin + ")\n\n";
  if (!set->holdsData) {
    text += "В папке нет папки DATA с нормативными таблицами.\n";
  } else {
    text += TableSetText(set->info) + "\n" + CheckSummary(set->folder);
  }
  details_->setPlainText(Text(text));
}

void TableSetDialog::ChooseSelected() {
  const std::optional<FoundTableSet> set = Selected();
  if (!set) return;
  if (!set->holdsData) {
    ShowMessage(QStringLiteral("В папке %1 нет нормативных таблиц (папки DATA).")
                    .arg(Text(set->folder.string())));
    return;
  }
  // Switches first, so that Refresh() marks the new set as the one in use.
  sets_.Switch(set->folder);
  Refresh();
}

// An empty answer means cancelled to both callers. getExistingDirectory() gives that by itself; a
// chooser_ has to keep to it.
QString TableSetDialog::ChooseFolder(const QString& title) {
  if (chooser_) return chooser_(title);
  return QFileDialog::getExistingDirectory(this, title);
}

void TableSetDialog::AddFolder() {
  const QString folder = ChooseFolder(QStringLiteral("Папка набора таблиц (с папкой DATA)"));
  if (folder.isEmpty()) return;
  sets_.AddFolder(FileSystemPath(folder));
  // The folder gets its row only here, so Select() has to come after.
  Refresh();
  Select(FileSystemPath(folder));
}

void TableSetDialog::CompareSelected() {
  const std::optional<FoundTableSet> set = Selected();
  if (!set) return;
  const fs::path& inUse = sets_.root().path;
  const TableComparison comparison = CompareTableSets(inUse, set->folder);
  // Takes the place of the set's details until ShowSelected() runs again, for instance when
  // another row is selected.
  details_->setPlainText(Text(TableComparisonText(comparison, inUse, set->folder)));
}

// Returns the folder whose table was opened, which is that of the copy when the selected set may
// not be changed; no value means that no editor was opened. `exec` decides whether the call waits
// for the editor or returns while it is open.
std::optional<fs::path> TableSetDialog::EditSelected(const std::string& catalogPath, bool exec) {
  std::optional<FoundTableSet> set = Selected();
  if (!set || !set->holdsData) return std::nullopt;
  if (!MayChangeTableSet(*set)) {
    // The installed set stays as shipped: its copy is the user's to change.
    const QString folder = ChooseFolder(
        QStringLiteral("Этот набор не меняется. Папка для его копии, которую можно менять"));
    if (folder.isEmpty()) return std::nullopt;
    const fs::path copy = FileSystemPath(folder);
    try {
      CopyTableSet(set->folder, copy);
    } catch (const fs::filesystem_error& error) {
      ShowMessage(QStringLiteral("Набор не скопирован в %1: %2")
                      .arg(Text(copy.string()), QString::fromLocal8Bit(error.code().message())));
      return std::nullopt;
    }
    sets_.AddFolder(copy);
    Refresh();
    Select(copy);
    // From here on the copy is the set being edited. If it did not get into the list, the
    // selection still stands on the set that may not be changed, and the folder test ends the edit
    // before it gets there.
    set = Selected();
    if (!set || set->folder != copy) return std::nullopt;
  }
  const fs::path file = ResolveTablePath(set->folder, catalogPath);
  if (file.empty()) {
    ShowMessage(QStringLiteral("В наборе нет таблицы %1.").arg(Text(catalogPath)));
    return std::nullopt;
  }
  // The constructor reads the file and throws when it cannot, so an exception can leave this
  // method here.
  auto* editor = new TableGridEditor(file, catalogPath, this);
  editor->setAttribute(Qt::WA_DeleteOnClose);
  // A copy of its own for the lambda, since an editor opened with show() outlives this call and
  // `set` with it.
  const fs::path folder = set->folder;
  connect(editor, &QDialog::finished, this, [this, folder] {
    // A table of the set in use computes the results again.
    if (folder == sets_.root().path) sets_.Changed();
    Refresh();
  });
  if (exec) {
    // With WA_DeleteOnClose the editor is already deleted when exec() returns, so it must not be
    // used after this.
    editor->exec();
  } else {
    editor->show();
  }
  return folder;
}

// A null window, or one without a TableSetInUse as a direct child, gives no value and is not an
// error.
std::optional<TableSetInfo> TableSetOf(const QWidget* window) {
  if (window == nullptr) return std::nullopt;
  const auto* sets = window->findChild<const TableSetInUse*>(QString(), Qt::FindDirectChildrenOnly);
  if (sets == nullptr) return std::nullopt;
  return sets->info();
}

void InstallTableSetCommand(ResultsWindow& window, TableSetInUse& sets) {
  QAction* action = window.menu(ResultsMenu::kNorms)->addAction(QStringLiteral("Набор таблиц…"));
  action->setObjectName(QStringLiteral("TableSetAction"));
  QObject::connect(action, &QAction::triggered, &window, Guarded([&window, &sets] {
                     // Made anew on each use, so every opening searches and checks afresh. `sets`
                     // is held by reference and has to live as long as the action can be
                     // triggered.
                     TableSetDialog dialog(sets, &window);
                     dialog.exec();
                   }));
}

}  // namespace tch::ui
