/*
 * Sorts a store file into a state using stat, a read-write open and its first 100 bytes, and gives
 * files owner-only access. Access is settled before content, so a file that cannot be opened or
 * read is never called a non-database. Probing writes nothing to the file.
 */
#include "platform/store/store_file_probe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace tg {

namespace {

constexpr std::size_t kHeaderBytes = 100;
constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero

std::string describeErrno(const std::filesystem::path& file, int error) {
  return file.string() + ": " + std::strerror(error);
}

}  // namespace

StoreFileProbe probeStoreFile(const std::filesystem::path& file) {
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) {
    // Only ENOENT counts as missing; a directory that may not be searched (EACCES) gives
    // Inaccessible.
    if (errno == ENOENT) return {StoreFileState::Missing, {}};
    return {StoreFileState::Inaccessible, describeErrno(file, errno)};
  }
  if (!S_ISREG(info.st_mode)) {
    return {StoreFileState::Inaccessible, file.string() + " is not a regular file"};
  }
  // Opened for writing though only read here, so that a read-only file fails now.
  int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {StoreFileState::Inaccessible, describeErrno(file, errno)};

  std::array<char, kHeaderBytes> header{};
  std::size_t got = 0;
  // One read may return less than asked, say 60 bytes and then 40; only end of file leaves got
  // short.
  while (got < header.size()) {
    ssize_t n = ::read(fd, header.data() + got, header.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first because close may change errno.
      int error = errno;
      ::close(fd);
      return {StoreFileState::Inaccessible, describeErrno(file, error)};
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);

  if (got == 0) return {StoreFileState::Empty, {}};
  if (got < header.size()) {
    return {StoreFileState::NotADatabase, "the file is shorter than a database header"};
  }
  // The terminating zero is compared too; nothing after these 16 bytes is examined.
  if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) {
    return {StoreFileState::NotADatabase, "the file does not start with a database header"};
  }
  return {StoreFileState::LooksValid, {}};
}

bool createPrivateFile(const std::filesystem::path& file, std::string* error) {
  // O_EXCL makes an existing file fail with EEXIST instead of being opened.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return true;  // someone made it meanwhile; the open will judge it
    *error = "cannot create " + describeErrno(file, errno);
    return false;
  }
  fchmod(fd, 0600);  // exact mode whatever the umask
  ::close(fd);
  return true;
}

bool makeFilePrivate(const std::filesystem::path& file, std::string* error) {
  if (chmod(file.c_str(), 0600) == 0) return true;
  *error = "cannot make private " + describeErrno(file, errno);
  return false;
}

}  // namespace tg
