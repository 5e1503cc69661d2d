#pragma once

#include <QIODevice>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "io/output_file.h"

namespace tch::ui {

// The file system's name of a file the user chose.
std::filesystem::path FileSystemPath(const QString& path);

// Writes `bytes` as the whole file `path` (io::WriteFile); the message for
// the user's message box when it could not be written: the file and the
// system's reason.
std::optional<QString> WriteWholeFile(const QString& path, std::string_view bytes);

// The PDF file a print dialog was told to print to ("Печать в файл"), or
// empty for a printer.
QString PrintFileOf(const QPrinter& printer);

// Prints to the file `printer` names as every other file is written: `paint`
// paints on a PDF writer laid out as the printer is, into the temporary file
// that takes the file's place when whole. Raises io::WriteError.
void PrintToFile(const QPrinter& printer, const std::function<void(QPagedPaintDevice&)>& paint);

// A QIODevice whose bytes go to an io::OutputFile, so that what Qt paints
// (a PDF) reaches the disk by the same write policy as every other file: the
// caller commits the file once painting has ended and Flush() succeeded.
class OutputFileDevice : public QIODevice {
 public:
  explicit OutputFileDevice(io::OutputFile& file);
  ~OutputFileDevice() override;

  bool isSequential() const override { return true; }
  // Writes what is held back; raises the first io::WriteError met.
  void Flush();

 protected:
  qint64 readData(char* data, qint64 size) override;
  qint64 writeData(const char* data, qint64 size) override;

 private:
  bool Drain();

  io::OutputFile& file_;
  std::string held_;
  std::optional<io::WriteError> failure_;
};

}  // namespace tch::ui
