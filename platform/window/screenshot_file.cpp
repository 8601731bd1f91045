/*
 * Replaces a file in one step: the bytes go to a temporary file that is then renamed over the
 * path, so a reader finds the old content or the new, not a part. An existing path that is neither
 * a regular file nor a directory, such as a pipe or device, is written directly, as a rename would
 * put a plain file in its place.
 */
#include "platform/window/screenshot_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace tg {

namespace {

bool fail(std::string* error, const std::string& path, int code) {
  if (error) *error = "cannot write " + path + ": " + std::strerror(code);
  return false;
}

// Every byte, through short writes and interruptions; the errno of the failure otherwise.
int writeAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // Without progress or an error the loop could spin forever, so this counts as a failure.
    if (n == 0) return EIO;
    done += size_t(n);
  }
  return 0;
}

// Staying in the same directory keeps the rename within one file system; the process id and
// counter keep concurrent writers apart.
std::string temporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".part-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

bool writeFileReplacing(const std::string& path, std::string_view bytes, std::string* error) {
  if (path.empty()) {
    if (error) *error = "no file name to write to";
    return false;
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode)) return fail(error, path, EISDIR);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(error, path, errno);
    const int written = writeAll(fd, bytes);
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (written || closed) return fail(error, path, written ? written : closed);
    return true;
  }
  const std::string temporary = temporaryNameFor(path);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return fail(error, path, errno);
  int problem = writeAll(fd, bytes);
  // Closing can report a delayed write error, but an earlier error is the one kept.
  if (::close(fd) != 0 && !problem) problem = errno;
  if (!problem && ::rename(temporary.c_str(), path.c_str()) != 0) problem = errno;
  if (problem) {
    ::unlink(temporary.c_str());
    return fail(error, path, problem);
  }
  return true;
}

}  // namespace tg
