/*
 * Runs the register menu of the results window: it creates or opens a register, remembers the
 * recent ones, loads a channel's route into the program and records measured values as a session.
 * OpenRegister puts the opened register into a RegisterWindow held in window_, and RecordSession
 * needs that window. A route opened from it leaves its designation in shownChannel_, which
 * Proposed later offers as the channel to record under. Questions to the user go through three
 * function members, asker_, confirmer_ and chooser_, set in the constructor.
 */
#include "ui/register/register_commands.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTableWidget>

#include "register/channel_register.h"
#include "register/register_error.h"
#include "register/route_record.h"
#include "register/session_record.h"
#include "route/channel_details.h"
#include "route/route.h"
#include "route/route_file.h"
#include "route/route_file_writer.h"
#include "tch_build_config.h"
#include "ui/app/app_services.h"
#include "ui/app/qt_text.h"
#include "ui/register/register_window.h"
#include "ui/results/protocol_window.h"
#include "ui/results/results_window.h"
#include "ui/route/document_commands.h"
#include "ui/sheet/sheet_source.h"

namespace tch::ui {
namespace {

constexpr int kRecentCount = 8;
const QString kRecentKey = QStringLiteral("register/recent");

// The session's fields in a form: the channel (one of the register's or a
// new one), the date, purpose, who measured, the instrument, its serial
// number and calibration date.
std::optional<SessionChoice> AskSession(const SessionChoice& proposed,
                                        const QStringList& designations, QWidget* parent) {
  // The dialog lives on the stack and owns its fields, so they are read after exec returns but
  // before the function ends.
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("RecordSessionDialog"));
  dialog.setWindowTitle(QStringLiteral("Записать в реестр"));
  auto* form = new QFormLayout(&dialog);
  auto* designation = new QComboBox(&dialog);
  designation->setObjectName(QStringLiteral("designationBox"));
  designation->setEditable(true);
  designation->addItems(designations);
  designation->setCurrentText(proposed.designation);
  auto* date = new QDateEdit(&dialog);
  date->setObjectName(QStringLiteral("dateEdit"));
  date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  date->setCalendarPopup(true);
  // A proposed date that does not parse as yyyy-MM-dd gives way to today, because a QDateEdit
  // cannot take an invalid date.
  const QDate proposedDate =
      QDate::fromString(FromUtf8(proposed.details.measuredOn), QStringLiteral("yyyy-MM-dd"));
  date->setDate(proposedDate.isValid() ? proposedDate : QDate::currentDate());
  auto* purpose = new QComboBox(&dialog);
  purpose->setObjectName(QStringLiteral("purposeBox"));
  purpose->setEditable(true);
  for (const std::string_view each : kMeasurementPurposes)
    purpose->addItem(QString::fromUtf8(each.data(), static_cast<int>(each.size())));
  purpose->setCurrentText(FromUtf8(proposed.details.purpose));
  const auto line = [&](const char* name, const std::string& text) {
    auto* edit = new QLineEdit(FromUtf8(text), &dialog);
    edit->setObjectName(QLatin1String(name));
    return edit;
  };
  QLineEdit* by = line("measuredByEdit", proposed.details.measuredBy);
  QLineEdit* instrument = line("instrumentEdit", proposed.details.instrument);
  QLineEdit* serial = line("serialEdit", proposed.details.serialNumber);
  // The proposed date is shown only if IsoDate can read it; otherwise the field starts empty and
  // its placeholder shows the form expected.
  QLineEdit* calibrated = line("calibratedEdit", reg::IsoDate(proposed.details.calibratedOn)
                                                     ? proposed.details.calibratedOn
                                                     : std::string());
  calibrated->setPlaceholderText(QStringLiteral("ДД.ММ.ГГГГ"));
  form->addRow(QStringLiteral("Канал:"), designation);
  form->addRow(QStringLiteral("Дата измерений:"), date);
  form->addRow(QStringLiteral("Цель измерений:"), purpose);
  form->addRow(QStringLiteral("Измерил:"), by);
  form->addRow(QStringLiteral("Прибор:"), instrument);
  form->addRow(QStringLiteral("Заводской номер:"), serial);
  form->addRow(QStringLiteral("Дата поверки:"), calibrated);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // Cancelling gives no choice, and RecordSession then stops without a message.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  SessionChoice choice;
  choice.designation = designation->currentText().trimmed();
  // Stored as yyyy-MM-dd although the form shows dd.MM.yyyy; Proposed and the parse above use the
  // same form.
  choice.details.measuredOn = date->date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
  choice.details.purpose = purpose->currentText().trimmed().toStdString();
  choice.details.measuredBy = by->text().trimmed().toStdString();
  choice.details.instrument = instrument->text().trimmed().toStdString();
  choice.details.serialNumber = serial->text().trimmed().toStdString();
  // Text that IsoDate does not read leaves the calibration date empty.
  choice.details.calibratedOn =
      reg::IsoDate(calibrated->text().trimmed().toStdString()).value_or("");
  return choice;
}

// The route text of the register without the details, to compare stations.
std::string StationsText(const std::string& routeText) {
  // Reading the text and writing it back from the route's entries alone puts both sides of a
  // comparison through the same writer, so differences in layout or in channel details do not
  // count as a different route.
  Route route;
  ReadRouteFile(routeText, "route", route);
  return WriteRouteFile(RouteEntries(route.head()));
}

}  // namespace

// Gives the form of a register's name that may go into the settings file. It starts from the
// location's masked name and takes out the places where a password stood.
QString RegisterNameToKeep(const QString& name) {
  const reg::RegisterLocation location = reg::LocateRegister(name.toStdString());
  // A file register, or a name that holds no secret, is kept exactly as given.
  if (location.backend == reg::Backend::kSqlite || location.secrets.empty()) return name;
  // The masked form with "***" dropped: the user information without a
  // password, the parameter left out.
  QString kept = FromUtf8(location.shownName);
  // "user:***@host" becomes "user@host", so the user name stays.
  kept.replace(QStringLiteral(":***@"), QStringLiteral("@"));
  // The parameter goes together with the "?" or "&" before it. "db?password=***&host=h" becomes
  // "db&host=h", and the next step makes that "db?host=h".
  kept.remove(QRegularExpression(QStringLiteral("[?&]password=\\*\\*\\*")));
  if (!kept.contains('?'))
    kept.replace(QRegularExpression(QStringLiteral("&")), QStringLiteral("?"));
  return kept;
}

// The results window becomes the QObject parent and so deletes this object. The window, documents
// and sheets are kept by reference and must outlive it.
RegisterCommands::RegisterCommands(ResultsWindow& window, DocumentCommands& documents,
                                   SheetSource& sheets, const QString& settingsFile)
    : QObject(&window), results_(window), documents_(documents), sheets_(sheets) {
  setObjectName(QStringLiteral("RegisterCommands"));
  // An empty name selects the user's own settings; any other name is read and written as an INI
  // file.
  settings_ =
      settingsFile.isEmpty()
          ? std::make_unique<QSettings>(QStringLiteral("tch-norms"), QStringLiteral("tch-norms"))
          : std::make_unique<QSettings>(settingsFile, QSettings::IniFormat);
  asker_ = [this](const SessionChoice& proposed, const QStringList& designations) {
    return AskSession(proposed, designations, &results_);
  };
  confirmer_ = [this](const QString& question) {
    return QMessageBox::question(&results_, QStringLiteral("Реестр каналов"), question) ==
           QMessageBox::Yes;
  };
  // Returns an empty string when the user cancels, which the menu actions take as "do nothing".
  chooser_ = [this](bool create) {
    const QString filter = QStringLiteral("Реестр каналов (*.tchreg);;Все файлы (*)");
    return create ? QFileDialog::getSaveFileName(&results_, QStringLiteral("Создать реестр"),
                                                 QString(), filter)
                  : QFileDialog::getOpenFileName(&results_, QStringLiteral("Открыть реестр"),
                                                 QString(), filter);
  };
  // Comes last, because building the menu already reads the recent registers from settings_.
  BuildMenu();
}

// Defined where the includes make RegisterWindow and QSettings complete types, as deleting through
// a unique_ptr requires.
RegisterCommands::~RegisterCommands() = default;

void RegisterCommands::BuildMenu() {
  QMenu* menu = results_.menu(ResultsMenu::kRegister);
  QAction* create = menu->addAction(QStringLiteral("Создать реестр…"), this, Guarded([this] {
                                      const QString path = chooser_(true);
                                      if (!path.isEmpty()) OpenRegister(path, true);
                                    }));
  create->setObjectName(QStringLiteral("CreateRegisterAction"));
  QAction* open = menu->addAction(QStringLiteral("Открыть реестр…"), this, Guarded([this] {
                                    const QString path = chooser_(false);
                                    if (!path.isEmpty()) OpenRegister(path, false);
                                  }));
  open->setObjectName(QStringLiteral("OpenRegisterAction"));
  QAction* shared = menu->addAction(
      QStringLiteral("Открыть общий реестр…"), this, Guarded([this] {
        bool ok = false;
        const QString uri = QInputDialog::getText(
            &results_, QStringLiteral("Общий реестр"),
            QStringLiteral("Адрес реестра на сервере PostgreSQL:"), QLineEdit::Normal,
            QStringLiteral("postgresql:///tch?host=/run/postgresql"), &ok);
        // A shared register is only opened here, not created. A cancelled or blank entry does
        // nothing.
        if (ok && !uri.trimmed().isEmpty()) OpenRegister(uri.trimmed(), false);
      }));
  shared->setObjectName(QStringLiteral("OpenSharedRegisterAction"));
  recentMenu_ = menu->addMenu(QStringLiteral("Недавние реестры"));
  recentMenu_->setObjectName(QStringLiteral("RecentRegistersMenu"));
  menu->addSeparator();
  QAction* show = menu->addAction(QStringLiteral("Окно реестра"), this, Guarded([this] {
                                    // Does nothing until a register has been opened; after that it
                                    // brings back the same window, even if it was closed.
                                    if (window_) {
                                      window_->show();
                                      window_->raise();
                                    }
                                  }));
  show->setObjectName(QStringLiteral("ShowRegisterAction"));
  // Needs recentMenu_, so it runs after the submenu is made.
  UpdateRecentMenu();
}

QStringList RegisterCommands::RecentRegisters() const {
  return settings_->value(kRecentKey).toStringList();
}

// Moves the name to the front without a duplicate: with A, B, C stored, opening C gives C, A, B.
// Past kRecentCount names the oldest drops out. The comparison uses the kept form, so the same
// address with and without a password counts as one entry.
void RegisterCommands::AddRecent(const QString& name) {
  const QString kept = RegisterNameToKeep(name);
  QStringList recent = RecentRegisters();
  recent.removeAll(kept);
  recent.prepend(kept);
  while (recent.size() > kRecentCount) recent.removeLast();
  settings_->setValue(kRecentKey, recent);
  // Writes the list out at once instead of waiting for QSettings to do it later.
  settings_->sync();
  UpdateRecentMenu();
}

void RegisterCommands::UpdateRecentMenu() {
  recentMenu_->clear();
  const QStringList recent = RecentRegisters();
  // Each action captures its name by value, since the list is gone by the time the action is
  // chosen. These names carry no password, and they are opened, never created.
  for (const QString& name : recent)
    recentMenu_->addAction(name, this, Guarded([this, name] { OpenRegister(name, false); }));
  recentMenu_->setEnabled(!recent.isEmpty());
}

bool RegisterCommands::OpenRegister(const QString& name, bool create) {
  const reg::RegisterLocation location = reg::LocateRegister(name.toStdString());
  try {
    // The register is opened before window_ is touched, so when a RegisterError is thrown the
    // register open until then stays in use.
    reg::ChannelRegister opened =
        create ? reg::ChannelRegister::Create(location) : reg::ChannelRegister::Open(location);
    window_ = std::make_unique<RegisterWindow>(std::move(opened), &results_);
  } catch (const reg::RegisterError& error) {
    ShowMessage(QString::fromUtf8(error.what()));
    return false;
  }
  // Lets the register window hand a channel's route back to OpenChannel. Every new window needs
  // this, as the previous one was replaced together with its opener.
  window_->setRouteOpener([this](const QString& designation, const std::string& route) {
    OpenChannel(designation, route);
  });
  // Reached only after a successful opening, so a name that was refused does not enter the list.
  AddRecent(name);
  window_->show();
  return true;
}

void RegisterCommands::OpenChannel(const QString& designation, const std::string& route) {
  // Asked before anything changes; a refusal leaves the current route and shownChannel_ as they
  // are.
  if (!documents_.MayDiscardWork()) return;
  // The designation is remembered only if the route really opened, otherwise a later session would
  // be proposed for a channel that is not shown.
  if (documents_.OpenRouteText(route, designation)) shownChannel_ = designation;
  results_.raise();
}

// Builds the form's starting values in two layers: first the channel last opened from the register
// and today's date, then whatever the details in the current route file add. Nothing is recorded
// here; the user can still change each field in the dialog.
SessionChoice RegisterCommands::Proposed() const {
  SessionChoice proposed;
  proposed.designation = shownChannel_;
  proposed.details.measuredOn = reg::RegisterToday();
  // The channel details of the route file the window shows.
  const QString path = documents_.document().filePath();
  // A route that has no file has no stored details, so the first layer is all there is.
  if (path.isEmpty()) return proposed;
  Route route;
  ChannelDetails details;
  try {
    LoadRouteFile(path.toStdString(), route, path.toStdString(), &details);
  } catch (const RouteFileError&) {
    // A file that cannot be read is no reason to stop recording: the user gets the plain proposal
    // and no message.
    return proposed;
  }
  // The designation in the file wins over shownChannel_, but an empty one does not wipe it out.
  if (!details.designation.empty()) proposed.designation = FromUtf8(details.designation);
  // A date missing from the file or not readable falls back to today, whereas the calibration date
  // below falls back to empty.
  proposed.details.measuredOn = reg::IsoDate(details.measuredOn).value_or(reg::RegisterToday());
  proposed.details.purpose = details.purpose;
  proposed.details.measuredBy = details.measuredBy;
  proposed.details.instrument = details.instrument;
  proposed.details.serialNumber = details.instrumentSerial;
  proposed.details.calibratedOn = reg::IsoDate(details.calibratedOn).value_or("");
  return proposed;
}

// Checks in turn for an open register, measured values and complete norms, then asks for the
// details. After that it brings the channel and its route up to date in the register and adds the
// session. Each refusal returns false, and one the user did not choose is explained by a message.
bool RegisterCommands::RecordSession() {
  if (!window_) {
    ShowMessage(QStringLiteral("Сначала откройте реестр: «Реестр» → «Открыть реестр…»."));
    return false;
  }
  ProtocolWindow* protocolWindow = FindProtocolWindow(results_);
  // MeasuredProtocol gives nothing when no value reads as a number, so a closed protocol window
  // and an empty one end in the same message.
  const std::optional<protocol::Protocol> judged =
      protocolWindow ? protocolWindow->MeasuredProtocol() : std::nullopt;
  if (!judged) {
    ShowMessage(QStringLiteral("Нет измеренных значений: введите их в «Протокол измерений»."));
    return false;
  }
  const report::NormSheet sheet = sheets_.Build();
  if (!sheet.complete() || sheet.route.empty()) {
    ShowMessage(QStringLiteral("Нормы рассчитаны не полностью: сеанс не записан."));
    return false;
  }
  // Refers to the register held by window_, so window_ must not be replaced until the session is
  // recorded.
  reg::ChannelRegister& opened = window_->channelRegister();
  // Serves twice: as the choices in the dialog and, further down, as the test for whether the
  // channel already exists.
  QStringList designations;
  for (const reg::ChannelRow& row : opened.ListChannels())
    designations << FromUtf8(row.designation);
  const std::optional<SessionChoice> choice = asker_(Proposed(), designations);
  // A cancelled dialog and an empty designation both end quietly, before anything is written.
  if (!choice || choice->designation.isEmpty()) return false;
  const std::string designation = choice->designation.toStdString();
  try {
    const reg::RouteRecord shown = reg::MakeRouteRecord(sheet.route.stations);
    // The match is exact and case-sensitive; a name differing only in case counts as a new
    // channel, which the user must confirm.
    if (!designations.contains(choice->designation)) {
      if (!confirmer_(QStringLiteral("Канала «%1» нет в реестре. Внести его с трассой окна?")
                          .arg(choice->designation)))
        return false;
      reg::NewChannel channel;
      channel.designation = designation;
      channel.route = shown;
      // AddChannels takes a range, here the single channel given as a pointer and a count of 1.
      opened.AddChannels({&channel, 1}, "");
    } else {
      const reg::RouteVersion current = opened.CurrentRoute(designation);
      // Only the stations are compared, so an unchanged route adds no version and asks nothing. If
      // they differ, the user either agrees to a new version or the session is not recorded.
      if (StationsText(current.route.text) != StationsText(shown.text)) {
        if (!confirmer_(QStringLiteral("Трасса окна отличается от трассы канала «%1» в реестре "
                                       "(версия %2). Внести её как новую версию трассы?")
                            .arg(choice->designation)
                            .arg(current.version)))
          return false;
        opened.AddRoute(designation, shown, "");
      }
    }
    // Stores with the session which table set gave the norms, down to the SHA-256 of each file, so
    // that the figures can be traced to their tables later.
    reg::TableSetRecord tableSet;
    tableSet.name = sheet.tables.set.Name();
    tableSet.status = sheet.tables.set.Status();
    tableSet.folder = sheet.tables.folder;
    for (const report::TableDigest& table : sheet.tables.files)
      tableSet.tables.push_back({table.path, table.sha256});
    opened.RecordSession(reg::SessionFromProtocol(designation, choice->details, *judged,
                                                  std::move(tableSet), std::string(kVersion)));
  } catch (const reg::RegisterError& error) {
    // A refusal by the register is shown in its own words, and false tells the caller that no
    // session was recorded.
    ShowMessage(QString::fromUtf8(error.what()));
    return false;
  } catch (const RouteFileError& error) {
    // Route text can fail to parse while the stations are compared; that ends the recording in the
    // same way.
    ShowMessage(QString::fromUtf8(error.what()));
    return false;
  }
  // The register window does not learn of the new session by itself from this code, so it is
  // refreshed once everything is stored.
  window_->Refresh();
  return true;
}

// The caller must not delete the result: it belongs to the window.
RegisterCommands* InstallRegisterCommands(ResultsWindow& window, DocumentCommands& documents,
                                          SheetSource& sheets, const QString& settingsFile) {
  return new RegisterCommands(window, documents, sheets, settingsFile);
}

}  // namespace tch::ui
