#pragma once
// A small file system of its own (a tmpfs of a given size) for this test process and the
// programs it starts, in a mount namespace of the process's own so that nothing outside sees
// it. Fill() takes every byte left, free() gives them back. Needs the right to make a mount
// namespace (root, or unprivileged user namespaces); mounted() says whether it worked.
#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tg::test {

class SmallFileSystem {
 public:
  explicit SmallFileSystem(size_t bytes) {
    if (!ownMountNamespace(&why_)) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "tg-small-fs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      why_ = "mkdtemp failed";
      return;
    }
    path_ = pattern;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (mount("tg-small", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      why_ = std::string("mount tmpfs: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallFileSystem() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
    if (!path_.empty()) rmdir(path_.c_str());
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::string& path() const { return path_; }

  // Takes every byte left; returns how many that was.
  size_t fill() {
    const std::string filler = path_ + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return 0;
    size_t taken = 0;
    const std::vector<char> block(64 * 1024, 'x');
    for (size_t chunk = block.size(); chunk > 0; chunk /= 2) {
      for (;;) {
        const ssize_t n = ::write(fd, block.data(), chunk);
        if (n <= 0) break;
        taken += size_t(n);
      }
    }
    ::fsync(fd);
    ::close(fd);
    return taken;
  }
  void free() { std::remove((path_ + "/filler").c_str()); }

 private:
  static bool ownMountNamespace(std::string* why) {
    static int state = 0;  // 0: not tried, 1: done, -1: refused
    if (state == 0) {
      state = -1;
      if (unshare(CLONE_NEWNS) != 0) {
        // Without root: a user namespace of our own brings the right to mount within it.
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
          *why = std::string("unshare: ") + std::strerror(errno);
          return false;
        }
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
      }
      // Our mounts stay ours.
      if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        *why = std::string("making mounts private: ") + std::strerror(errno);
        return false;
      }
      state = 1;
    }
    if (state < 0 && why->empty()) *why = "no mount namespace of our own";
    return state > 0;
  }

  std::string path_;
  std::string why_;
  bool mounted_ = false;
};

}  // namespace tg::test
