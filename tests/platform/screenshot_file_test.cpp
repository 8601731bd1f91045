// A picture that cannot be written is a failure with a reason, and never leaves a cut-short
// file under the target name.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "tests/platform/store_temp_directory.h"
#include "platform/window/screenshot.h"
#include "platform/window/screenshot_file.h"

namespace tg {
namespace {

namespace fs = std::filesystem;

// Files of this process may not grow past `bytes` while it lives: a full disk for regular
// files, without needing one.
class FileSizeLimit {
 public:
  // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignoring it first
  // turns that into an ordinary failed write. Only the soft limit is lowered: the hard one is
  // kept, since an unprivileged process could not raise it again afterwards.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit{bytes, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit is lifted before the old handler returns, so no write can meet the default action in
  // between.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t previousHandler_;
};

// The factors keep each channel within a byte: 63 * 4 = 252 and 47 * 5 = 235.
std::shared_ptr<ImageData> picture() {
  auto image = ImageData::make(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) image->setPixel(x, y, uint8_t(x * 4), uint8_t(y * 5), uint8_t(x ^ y), 255);
  return image;
}

TEST(ScreenshotFile, APictureIsWrittenWholeAndReadsBack) {
  testing::TempDirectory dir;
  const std::string path = (dir.path() / "shot.png").string();
  std::string error;
  ASSERT_TRUE(writePng(*picture(), path, &error)) << error;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  EXPECT_EQ(loaded->w, 64);
  EXPECT_EQ(loaded->h, 48);
  SDL_FreeSurface(loaded);
  // The directory belongs to this test alone, so a count of one means just the picture is there.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "no temporary file left";
}

TEST(ScreenshotFile, ADeviceThatIsFullFailsWithTheReason) {
  std::string error;
  // Linux's /dev/full accepts being opened but fails each write with ENOSPC, whose text is the "No
  // space left" looked for below.
  EXPECT_FALSE(writePng(*picture(), "/dev/full", &error));
  EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
  EXPECT_NE(error.find("No space left"), std::string::npos) << error;
  EXPECT_TRUE(fs::exists("/dev/full") && !fs::is_regular_file("/dev/full")) << "the device is left a device";
}

TEST(ScreenshotFile, AFullDiskLeavesNoPartialFileAndKeepsAnOlderOne) {
  testing::TempDirectory dir;
  const fs::path fresh = dir.path() / "new.png";
  const fs::path older = dir.path() / "older.png";
  testing::writeFile(older, "the picture from before");
  // 64 KiB against a limit of 4096 bytes means the write breaks off partway, after some data may
  // already have reached the disk.
  const std::string big(64 * 1024, 'p');
  std::string freshError, olderError;
  // Both start as true, so a false afterwards can only have come from the calls.
  bool freshWritten = true, olderWritten = true;
  {
    // The limit covers the whole process, so the block holds just the two writes. The checks come
    // after it, when the test's own output is no longer limited.
    FileSizeLimit limit(4096);
    freshWritten = writeFileReplacing(fresh.string(), big, &freshError);
    olderWritten = writeFileReplacing(older.string(), big, &olderError);
  }
  EXPECT_FALSE(freshWritten);
  EXPECT_FALSE(olderWritten);
  EXPECT_NE(freshError.find("new.png"), std::string::npos) << freshError;
  EXPECT_FALSE(fs::exists(fresh)) << "no cut-short file under the target name";
  EXPECT_EQ(testing::readFile(older), "the picture from before") << "the older file is kept whole";
  // The one entry left is older.png, as new.png never came to exist.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "no temporary file left";
}

TEST(ScreenshotFile, AMissingDirectoryOrAnEmptyNameFails) {
  testing::TempDirectory dir;
  std::string error;
  // Neither parent directory exists, and the write is expected to fail rather than create them.
  EXPECT_FALSE(writeFileReplacing((dir.path() / "no" / "such" / "shot.png").string(), "x", &error));
  EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
  EXPECT_FALSE(writeFileReplacing("", "x", &error));
  // The target here is the temporary directory itself, which exists but is no file to replace.
  EXPECT_FALSE(writeFileReplacing(dir.path().string(), "x", &error)) << "a directory is not overwritten";
}

}  // namespace
}  // namespace tg
