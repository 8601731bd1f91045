/*
 * Gives each store test a private directory on the real disk, with helpers that read, overwrite
 * and check the mode of files in it.
 */
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace tg::testing {

// A fresh directory per test, removed with everything in it afterwards (also
// when a test left files without permissions behind).
class TempDirectory {
 public:
  TempDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/tg-store-XXXXXX";
    // mkdtemp replaces the X's inside `pattern` itself, so the path is only known, and copied,
    // after this call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDirectory() {
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      // A directory is entered only on the next increment, so opening its mode here lets the walk
      // descend and remove_all empty it.
      chmod(it->path().c_str(), 0700);
    }
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy's destructor would delete the directory while the other still uses it.
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A file that cannot be opened reads as "", just like an empty one.
inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline unsigned modeOf(const std::filesystem::path& file) {
  struct stat info {};
  // A missing file and one with mode 0 both give 0.
  if (stat(file.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

}  // namespace tg::testing
