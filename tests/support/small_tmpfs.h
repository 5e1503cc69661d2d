#pragma once

#include <filesystem>
#include <string>

namespace tch::test {

// A small tmpfs of its own, to fill the disk for real: mounted by a test
// that runs as root (mount -t tmpfs -o size=40k), unmounted when done. Where
// it cannot be mounted, `mounted()` is false and `why()` says why, for the
// test to skip with a WARNING.
class SmallTmpfs {
 public:
  explicit SmallTmpfs(const std::string& size = "40k");
  ~SmallTmpfs();
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  bool mounted_ = false;
  std::string why_;
};

// Fills the file system of `folder` until at most `left` bytes are free, with
// one file named `name`.
void FillDisk(const std::filesystem::path& folder, std::size_t left,
              const std::string& name = "filler");

}  // namespace tch::test
