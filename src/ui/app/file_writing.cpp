/*
 * Routes file output through the io layer and turns its exceptions into what Qt callers can use.
 * For printing, a PDF writer paints into OutputFileDevice, which gathers the bytes and passes them
 * to an io::OutputFile; PrintToFile() then flushes and commits, in that order. A write error met
 * while painting is kept in the device and raised by Flush().
 */
#include "ui/app/file_writing.h"

#include <QFile>
#include <QPdfWriter>

namespace tch::ui {
namespace {

// Bytes held before they go to the file: the PDF engine writes in small pieces.
constexpr std::size_t kHeldBytes = 1 << 16;

}  // namespace

std::filesystem::path FileSystemPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

std::optional<QString> WriteWholeFile(const QString& path, std::string_view bytes) {
  try {
    io::WriteFile(FileSystemPath(path), bytes);
  } catch (const io::WriteError& failure) {
    return QString::fromUtf8(failure.what());
  }
  return std::nullopt;
}

OutputFileDevice::OutputFileDevice(io::OutputFile& file) : file_(file) {
  open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

// Bytes still held are dropped here, so Flush() must come first.
OutputFileDevice::~OutputFileDevice() = default;

bool OutputFileDevice::Drain() {
  if (failure_) return false;
  try {
    file_.Write(held_);
  } catch (const io::WriteError& error) {
    failure_ = error;
    setErrorString(QString::fromUtf8(error.what()));
  }
  held_.clear();
  return !failure_;
}

void OutputFileDevice::Flush() {
  Drain();
  if (failure_) throw *failure_;
}

QString PrintFileOf(const QPrinter& printer) {
  if (printer.outputFormat() != QPrinter::PdfFormat) return {};
  return printer.outputFileName();
}

void PrintToFile(const QPrinter& printer, const std::function<void(QPagedPaintDevice&)>& paint) {
  io::OutputFile file(FileSystemPath(printer.outputFileName()));
  OutputFileDevice device(file);
  {
    QPdfWriter writer(&device);
    writer.setResolution(printer.resolution());
    writer.setPageLayout(printer.pageLayout());
    writer.setTitle(printer.docName());
    writer.setCreator(printer.creator());
    paint(writer);
  }
  // The writer is gone by now, so its last bytes are in the device. An exception from paint or
  // Flush() skips Commit().
  device.Flush();
  file.Commit();
}

qint64 OutputFileDevice::readData(char*, qint64) { return -1; }

qint64 OutputFileDevice::writeData(const char* data, qint64 size) {
  if (failure_) return -1;
  held_.append(data, static_cast<std::size_t>(size));
  // With 65,000 bytes held, a piece of 600 makes 65,600, past the 65,536 mark, and all of it goes
  // out.
  if (held_.size() >= kHeldBytes && !Drain()) return -1;
  return size;
}

}  // namespace tch::ui
