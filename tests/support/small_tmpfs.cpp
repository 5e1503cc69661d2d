/*
 * Gives tests a disk small enough to fill: SmallTmpfs mounts a tmpfs on a new folder or keeps the
 * reason it could not, and FillDisk uses up the space of a folder's file system.
 */
#include "support/small_tmpfs.h"

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

namespace tch::test {

SmallTmpfs::SmallTmpfs(const std::string& size) {
  std::random_device rd;
  root_ = std::filesystem::temp_directory_path() / ("tch-norms-tmpfs-" + std::to_string(rd()));
  std::filesystem::create_directories(root_);
  if (::geteuid() != 0) {
    why_ = "not root, so no tmpfs of 40 KiB can be mounted";
    return;
  }
  const std::string options = "size=" + size;
  if (::mount("tmpfs", root_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    why_ = std::string("mount -t tmpfs failed: ") + std::strerror(errno);
    return;
  }
  mounted_ = true;
}

SmallTmpfs::~SmallTmpfs() {
  // Unmounting comes first because a mount point cannot be removed; MNT_DETACH works even while
  // files are open.
  if (mounted_) ::umount2(root_.c_str(), MNT_DETACH);
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

void FillDisk(const std::filesystem::path& folder, std::size_t left, const std::string& name) {
  std::ofstream filler(folder / name, std::ios::binary);
  const std::string block(512, 'f');
  for (;;) {
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) != 0) return;
    if (disk.f_bavail * disk.f_frsize <= left) return;
    filler.write(block.data(), static_cast<std::streamsize>(block.size()));
    // Without the flush the block could stay in the stream's buffer and statvfs would not count
    // it.
    filler.flush();
    if (!filler) return;
  }
}

}  // namespace tch::test
