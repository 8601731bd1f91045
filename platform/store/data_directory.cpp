#include "platform/store/data_directory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tg {

namespace {

std::filesystem::path homeDirectory() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

std::filesystem::path defaultDataDirectory() {
  // A relative XDG_DATA_HOME is meaningless (it would move with the working
  // directory), so it is ignored like an unset one.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "teeterglide";
  }
  std::filesystem::path home = homeDirectory();
  if (home.empty()) return std::filesystem::path("teeterglide-data");
  return home / ".local" / "share" / "teeterglide";
}

bool prepareDataDirectory(const std::filesystem::path& directory, std::string* error) {
  if (directory.empty()) {
    *error = "no data directory given";
    return false;
  }
  // Walk down from the root so every directory we make gets 0700 (player data
  // is nobody else's business); directories that already exist are left as
  // they are.
  std::filesystem::path partial;
  for (const auto& part : directory) {
    partial /= part;
    if (mkdir(partial.c_str(), 0700) == 0) {
      chmod(partial.c_str(), 0700);  // the umask may have taken bits away
    } else if (errno != EEXIST) {
      *error = "cannot create " + partial.string() + ": " + std::strerror(errno);
      return false;
    }
  }
  struct stat info {};
  if (stat(directory.c_str(), &info) != 0) {
    *error = "cannot use " + directory.string() + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    *error = directory.string() + " is not a directory";
    return false;
  }
  // SQLite makes its -wal and -shm files next to the store.
  if (access(directory.c_str(), W_OK | X_OK) != 0) {
    *error = "cannot write in " + directory.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace tg
