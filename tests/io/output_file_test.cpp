// Writing a file whole or not at all: every target and every failure of the
// one writer as a row of one table, on a real small disk where the test may
// mount one and through injected failures everywhere.
#include "io/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "io/temporary_files.h"
#include "io/write_buffer.h"
#include "io/write_faults.h"
#include "support/files.h"
#include "support/fixtures.h"
#include "support/small_tmpfs.h"

namespace tch::io {
namespace {

using tch::test::ReadBytes;

namespace fs = std::filesystem;

void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

mode_t ModeOf(const fs::path& path) {
  struct stat s {};
  EXPECT_EQ(::stat(path.c_str(), &s), 0) << path;
  return s.st_mode & 07777;
}

ino_t InodeOf(const fs::path& path) {
  struct stat s {};
  EXPECT_EQ(::stat(path.c_str(), &s), 0) << path;
  return s.st_ino;
}

// What a folder holds: each name with its type and, for an ordinary file,
// its bytes and mode (a pipe is not opened).
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    struct stat s {};
    ::lstat(entry.path().c_str(), &s);
    std::string& seen = files[name];
    if (S_ISLNK(s.st_mode)) {
      seen = "link to " + fs::read_symlink(entry.path()).string();
    } else if (S_ISREG(s.st_mode)) {
      seen = "file " + std::to_string(s.st_mode & 07777) + " " + ReadBytes(entry.path());
    } else {
      seen = "special " + std::to_string(s.st_mode & S_IFMT);
    }
  }
  return files;
}

const std::string kOld = "old text\n";
const std::string kNew = "new;text\r\n" + std::string(3000, 'n');

// One target and how it is to be written.
struct Case {
  const char* name;
  // Makes the files of the case in `folder`; returns the name to write.
  std::function<fs::path(const fs::path& folder)> prepare;
  // Nothing: the file is written; else a part of the reason it is not.
  std::optional<std::string> refused{};
  // The file in the folder that takes the new text when written.
  const char* written = nullptr;
  std::optional<WriteFault> fault{};
  // What else must hold afterwards.
  std::function<void(const fs::path& folder)> check{};
  bool needsRoot = false;
};

WriteFault FaultAt(WriteStep step, int error, std::size_t writtenFirst = 0) {
  WriteFault fault;
  fault.step = step;
  fault.error = error;
  fault.writtenFirst = writtenFirst;
  return fault;
}

fs::path Old(const fs::path& folder, const char* name = "sheet.csv", mode_t mode = 0644) {
  Put(folder / name, kOld);
  ::chmod((folder / name).c_str(), mode);
  return folder / name;
}

std::vector<Case> Cases() {
  return {
      {"a new file, as any file the user makes", [](const fs::path& d) { return d / "sheet.csv"; },
       std::nullopt, "sheet.csv", std::nullopt,
       [](const fs::path& d) { EXPECT_EQ(ModeOf(d / "sheet.csv"), 0644u); }},
      {"an existing private file keeps its mode",
       [](const fs::path& d) { return Old(d, "sheet.csv", 0600); }, std::nullopt, "sheet.csv",
       std::nullopt, [](const fs::path& d) { EXPECT_EQ(ModeOf(d / "sheet.csv"), 0600u); }},
      {"an existing file of another user keeps its owner",
       [](const fs::path& d) {
         const fs::path path = Old(d, "sheet.csv", 0640);
         EXPECT_EQ(::chown(path.c_str(), 4321, 4322), 0);
         return path;
       },
       std::nullopt, "sheet.csv", std::nullopt,
       [](const fs::path& d) {
         struct stat s {};
         ASSERT_EQ(::stat((d / "sheet.csv").c_str(), &s), 0);
         EXPECT_EQ(s.st_uid, 4321u);
         EXPECT_EQ(s.st_gid, 4322u);
         EXPECT_EQ(s.st_mode & 07777, 0640u);
       },
       true},
      {"a symbolic link is written through and stays a link",
       [](const fs::path& d) {
         Old(d, "real.csv", 0600);
         fs::create_symlink("real.csv", d / "link.csv");
         return d / "link.csv";
       },
       std::nullopt, "real.csv", std::nullopt,
       [](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(d / "link.csv"));
         EXPECT_EQ(ModeOf(d / "real.csv"), 0600u);
       }},
      {"a dangling link is refused",
       [](const fs::path& d) {
         fs::create_symlink("gone.csv", d / "link.csv");
         return d / "link.csv";
       },
       "несуществующий файл"},
      {"a looping link is refused",
       [](const fs::path& d) {
         fs::create_symlink("b.csv", d / "a.csv");
         fs::create_symlink("a.csv", d / "b.csv");
         return d / "a.csv";
       },
       "петлю"},
      {"a write-protected file is refused",
       [](const fs::path& d) { return Old(d, "sheet.csv", 0444); }, "защищён от записи"},
      {"a folder is refused",
       [](const fs::path& d) {
         fs::create_directory(d / "sub");
         return d / "sub";
       },
       "это папка"},
      {"a folder that does not exist", [](const fs::path& d) { return d / "no" / "sheet.csv"; },
       "нет такого файла или папки"},
      {"a hard link: both names keep the new text, one file",
       [](const fs::path& d) {
         const fs::path path = Old(d, "sheet.csv", 0640);
         fs::create_hard_link(path, d / "other.csv");
         return path;
       },
       std::nullopt, "sheet.csv", std::nullopt,
       [](const fs::path& d) {
         EXPECT_EQ(ReadBytes(d / "other.csv"), kNew);
         EXPECT_EQ(InodeOf(d / "other.csv"), InodeOf(d / "sheet.csv"));
         EXPECT_EQ(ModeOf(d / "sheet.csv"), 0640u);
       }},
      {"a name of 254 bytes (127 Cyrillic letters)",
       [](const fs::path& d) {
         std::string name;
         for (int i = 0; i < 127; ++i) name += "ж";
         return d / name;
       },
       std::nullopt, nullptr},
      {"a full disk part way: the old file as it was", [](const fs::path& d) { return Old(d); },
       "на устройстве не осталось места", nullptr, FaultAt(WriteStep::kWrite, ENOSPC, 1000)},
      {"a full disk in a new file: nothing left", [](const fs::path& d) { return d / "sheet.csv"; },
       "на устройстве не осталось места", nullptr, FaultAt(WriteStep::kWrite, ENOSPC, 10)},
      {"a full disk under a hard link: both names as they were",
       [](const fs::path& d) {
         const fs::path path = Old(d);
         fs::create_hard_link(path, d / "other.csv");
         return path;
       },
       "на устройстве не осталось места", nullptr, FaultAt(WriteStep::kWrite, ENOSPC, 100)},
      {"a failing sync", [](const fs::path& d) { return Old(d); }, "ошибка ввода-вывода", nullptr,
       FaultAt(WriteStep::kSync, EIO)},
      {"a failing close", [](const fs::path& d) { return Old(d); }, "превышена дисковая квота",
       nullptr, FaultAt(WriteStep::kClose, EDQUOT)},
      {"a failing rename", [](const fs::path& d) { return Old(d); }, "нет прав доступа", nullptr,
       FaultAt(WriteStep::kRename, EACCES)},
      {"a temporary file that cannot be made", [](const fs::path& d) { return Old(d); },
       "нельзя создать файл в папке", nullptr, FaultAt(WriteStep::kCreate, EDQUOT)},
  };
}

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override { oldMask_ = ::umask(022); }
  void TearDown() override {
    InjectWriteFault(std::nullopt);
    ::umask(oldMask_);
  }
  mode_t oldMask_ = 0;
};

TEST_F(OutputFileTest, EveryTargetIsWrittenWholeOrLeftAsItWas) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && ::geteuid() != 0) {
      std::cerr << "WARNING: skipped as not root: " << c.name << '\n';
      continue;
    }
    test::TempDataDir dir;
    const fs::path target = c.prepare(dir.root());
    const std::map<std::string, std::string> before = Snapshot(dir.root());
    InjectWriteFault(c.fault);
    std::optional<std::string> failure;
    try {
      WriteFile(target, kNew);
    } catch (const WriteError& error) {
      failure = error.what();
      // The file as named, then the reason.
      EXPECT_EQ(failure->rfind("Файл " + target.string() + " не записан: ", 0), 0u) << *failure;
    }
    InjectWriteFault(std::nullopt);
    if (c.refused) {
      ASSERT_TRUE(failure) << "written";
      EXPECT_NE(failure->find(*c.refused), std::string::npos) << *failure;
      // Byte for byte as before, and no temporary file beside it.
      EXPECT_EQ(Snapshot(dir.root()), before);
    } else {
      ASSERT_FALSE(failure) << *failure;
      EXPECT_EQ(ReadBytes(c.written ? dir.root() / c.written : target), kNew);
      // Only the written file changed (under each of its names), and no
      // temporary file is left beside it.
      std::map<std::string, std::string> after = Snapshot(dir.root());
      std::map<std::string, std::string> expected = before;
      for (auto& [name, seen] : after) {
        if (seen.starts_with("file ") && seen.ends_with(kNew)) {
          seen = "written";
          expected[name] = "written";
        }
      }
      EXPECT_EQ(after, expected);
    }
    if (c.check) c.check(dir.root());
  }
}

// A pipe and a character device are written in place, never renamed over.
TEST_F(OutputFileTest, APipeAndADeviceAreWrittenInPlace) {
  test::TempDataDir dir;
  const fs::path pipe = dir.root() / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = ReadBytes(pipe); });
  WriteFile(pipe, kNew);
  reader.join();
  EXPECT_EQ(received, kNew);
  EXPECT_TRUE(fs::is_fifo(pipe));

  if (::geteuid() == 0) {
    // A null device of the test's own, so that nothing real is at stake.
    const fs::path null = dir.root() / "null";
    ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    WriteFile(null, kNew);
    EXPECT_TRUE(fs::is_character_file(null));
  } else {
    std::cerr << "WARNING: not root, no character device made to write to\n";
  }
  EXPECT_EQ(Snapshot(dir.root()).size(), ::geteuid() == 0 ? 2u : 1u);
}

// /dev/stdout, /dev/fd/N and /proc/self/fd/N name this process's own
// descriptor: the bytes go where it stands, as a shell redirection, and the
// file it has open is never replaced.
TEST_F(OutputFileTest, ADescriptorAliasAppendsToTheOpenFile) {
  test::TempDataDir dir;
  for (const std::string alias : {"/dev/fd/", "/proc/self/fd/"}) {
    SCOPED_TRACE(alias);
    const fs::path log = dir.root() / "log.txt";
    Put(log, "header\n");
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    const ino_t inode = InodeOf(log);
    WriteFile(alias + std::to_string(fd), "report\n");
    ASSERT_EQ(::write(fd, "footer\n", 7), 7);
    ::close(fd);
    EXPECT_EQ(ReadBytes(log), "header\nreport\nfooter\n");
    EXPECT_EQ(InodeOf(log), inode);
  }
  // A descriptor open for reading only is no place to write.
  const int readOnly = ::open((dir.root() / "log.txt").c_str(), O_RDONLY);
  EXPECT_THROW(WriteFile("/dev/fd/" + std::to_string(readOnly), "x"), WriteError);
  ::close(readOnly);
}

// A disk that fills for real: the old file as it was, no temporary left.
TEST_F(OutputFileTest, AFullSmallDiskLeavesTheOldFileWhole) {
  test::SmallTmpfs disk;
  if (!disk.mounted()) GTEST_SKIP() << "WARNING: " << disk.why();
  const std::string old(8192, 'o');
  Put(disk.root() / "sheet.pdf", old);
  test::FillDisk(disk.root(), 12 * 1024);
  const std::map<std::string, std::string> before = Snapshot(disk.root());
  try {
    WriteFile(disk.root() / "sheet.pdf", std::string(32 * 1024, 'n'));
    ADD_FAILURE() << "written on a full disk";
  } catch (const WriteError& error) {
    EXPECT_EQ(error.reason(), "на устройстве не осталось места");
  }
  EXPECT_EQ(Snapshot(disk.root()), before);
  // What fits is written.
  WriteFile(disk.root() / "sheet.pdf", "fits");
  EXPECT_EQ(ReadBytes(disk.root() / "sheet.pdf"), "fits");
}

// Refused before anything is written: the report onto its own input.
TEST_F(OutputFileTest, TheSameFileAsAnInputIsRefused) {
  test::TempDataDir dir;
  const fs::path route = dir.root() / "route.csv";
  Put(route, kOld);
  fs::create_symlink("route.csv", dir.root() / "link.csv");
  fs::create_hard_link(route, dir.root() / "hard.csv");
  const std::vector<fs::path> inputs{dir.root() / "m.txt", route};
  for (const fs::path& output : {route, dir.root() / "link.csv", dir.root() / "hard.csv"}) {
    SCOPED_TRACE(output);
    try {
      RefuseWritingOverInput(output, inputs);
      ADD_FAILURE() << "not refused";
    } catch (const WriteError& error) {
      EXPECT_EQ(error.reason(), "это тот же файл, что и входной " + route.string());
    }
  }
  EXPECT_NO_THROW(RefuseWritingOverInput(dir.root() / "new.csv", inputs));
  Put(dir.root() / "other.csv", kOld);
  EXPECT_NO_THROW(RefuseWritingOverInput(dir.root() / "other.csv", inputs));
  EXPECT_EQ(ReadBytes(route), kOld);
}

// SIGINT, SIGTERM and SIGHUP in the middle of a write end the process as
// they would, with the temporary file removed and the old file whole.
TEST_F(OutputFileTest, ASignalMidWriteRemovesTheTemporaryFile) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    test::TempDataDir dir;
    const fs::path target = Old(dir.root());
    const std::map<std::string, std::string> before = Snapshot(dir.root());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      WriteFault fault = FaultAt(WriteStep::kWrite, 0, 100);
      fault.signal = signal;
      InjectWriteFault(fault);
      try {
        WriteFile(target, kNew);
      } catch (...) {
      }
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(Snapshot(dir.root()), before);
  }
}

// A temporary file left by a killed writer is known by its name and removed
// by the next write into the folder; a live writer's is not.
TEST_F(OutputFileTest, ALeftoverOfAKilledWriterIsRemovedByTheNextWrite) {
  test::TempDataDir dir;
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string leftover = ".tch-norms-" + std::to_string(gone) + "-k1lled00.part";
  const std::string live = ".tch-norms-" + std::to_string(::getpid()) + "-w0rking0.part";
  const std::string lookalike = ".tch-norms-" + std::to_string(gone) + "-short.part";
  for (const std::string& name : {leftover, live, lookalike}) Put(dir.root() / name, "partial");
  EXPECT_EQ(TemporaryNameProcess(leftover), gone);
  EXPECT_EQ(TemporaryNameProcess(lookalike), 0);
  EXPECT_EQ(TemporaryNameProcess(TemporaryName()), ::getpid());
  EXPECT_LT(TemporaryName().size(), 40u);

  WriteFile(dir.root() / "sheet.csv", kNew);
  EXPECT_FALSE(fs::exists(dir.root() / leftover));
  EXPECT_TRUE(fs::exists(dir.root() / live));
  EXPECT_TRUE(fs::exists(dir.root() / lookalike));
}

// A report written as a stream reaches the file by the same policy, and
// the stream's failure keeps its reason.
TEST_F(OutputFileTest, AStreamWritesThroughTheSameFile) {
  test::TempDataDir dir;
  const fs::path target = Old(dir.root());
  {
    OutputFile file(target);
    WriteBuffer buffer(file);
    std::ostream out(&buffer);
    out << kNew << kNew;
    out.flush();
    ASSERT_TRUE(out);
    EXPECT_EQ(ReadBytes(target), kOld);  // nothing shows until committed
    file.Commit();
  }
  EXPECT_EQ(ReadBytes(target), kNew + kNew);

  InjectWriteFault(FaultAt(WriteStep::kWrite, ENOSPC, 10));
  OutputFile file(target);
  WriteBuffer buffer(file);
  std::ostream out(&buffer);
  out << std::string(100000, 'x');
  out.flush();
  EXPECT_FALSE(out);
  ASSERT_NE(WriteFailureOf(out), nullptr);
  ASSERT_TRUE(WriteFailureOf(out)->has_value());
  EXPECT_EQ((*WriteFailureOf(out))->reason(), "на устройстве не осталось места");
  EXPECT_THROW(file.Commit(), WriteError);
  EXPECT_EQ(ReadBytes(target), kNew + kNew);
  EXPECT_EQ(Snapshot(dir.root()).size(), 1u);
}

// Standard output as a file named by nothing.
TEST(WriteError, NamesTheFileOrStandardOutputAndTheReason) {
  EXPECT_STREQ(WriteError("out.csv", SystemReason(ENOSPC)).what(),
               "Файл out.csv не записан: на устройстве не осталось места");
  EXPECT_STREQ(WriteError("", SystemReason(EPIPE)).what(),
               "Стандартный вывод не записан: читающая сторона канала закрыта");
  EXPECT_EQ(SystemReason(12345), "системная ошибка 12345");
}

}  // namespace
}  // namespace tch::io
