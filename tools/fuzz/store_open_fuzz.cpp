// fuzz-links: platform
// The preference file may be left in any state by a crash, a full disk or a
// hand edit. Opening it must never crash, and must end in either a store that
// reads back what is written to it, also after reopening, or a refusal with a
// reason that left the file as it was. A damaged file that is replaced is kept
// aside byte for byte, never thrown away.
//
// The input is the file's bytes. Files live in a private folder under
// /dev/shm, so the durable writes cost no disk.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/store/sqlite_preference_store.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fault(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "store fault: %s %s\n", what, detail.c_str());
  std::abort();
}

const fs::path& scratch() {
  static const fs::path folder = [] {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("tg-store-fuzz-" + std::to_string(getpid()));
  }();
  return folder;
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

tg::StoreSettings settings() {
  tg::StoreSettings s;
  s.directory = scratch();
  s.openLockWaitSeconds = 0.01;
  s.operationLockWaitSeconds = 0.01;
  return s;
}

void checkUsable(tg::SqlitePreferenceStore& store) {
  store.setInt("COINS", 1234);
  store.setString("LAST_DATE", "06/30/2025 13:04:05");
  if (store.getInt("COINS") != 1234) fault("an opened store does not read back an integer");
  if (store.getString("LAST_DATE") != "06/30/2025 13:04:05") fault("an opened store does not read back text");
  if (!store.hasKey("COINS")) fault("an opened store does not find a written key");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ignored;
  fs::remove_all(scratch(), ignored);
  fs::create_directories(scratch());
  fs::permissions(scratch(), fs::perms::owner_all, ignored);
  const fs::path file = scratch() / "preferences.db";
  const std::string original(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(file, std::ios::binary);
    out << original;
  }

  {
    tg::StoreOpenResult opened = tg::SqlitePreferenceStore::open(settings());
    switch (opened.status) {
      case tg::StoreOpenStatus::Locked:
        fault("a file nobody else holds is reported locked:", opened.error);
      case tg::StoreOpenStatus::Unreadable:
        if (opened.ok()) fault("a refusal came with a store");
        if (opened.error.empty()) fault("a refusal without a reason");
        if (readAll(file) != original) fault("a refused file was changed:", opened.error);
        return 0;
      case tg::StoreOpenStatus::RecoveredFromCorruption:
        if (opened.movedAsidePath.empty() || readAll(opened.movedAsidePath) != original) {
          fault("a damaged file was not kept aside as it was:", opened.error);
        }
        break;
      case tg::StoreOpenStatus::CreatedFresh:
        if (!original.empty()) fault("a file with bytes in it was taken for a new store");
        break;
      case tg::StoreOpenStatus::Opened:
        break;
    }
    if (!opened.ok()) fault("an open without a store or a refusal");
    checkUsable(*opened.store);
  }
  // What was written must still be there in the next run.
  tg::StoreOpenResult again = tg::SqlitePreferenceStore::open(settings());
  if (again.status != tg::StoreOpenStatus::Opened) {
    fault("a store we wrote does not open again:", again.error);
  }
  if (again.store->getInt("COINS") != 1234) fault("a written value is gone after reopening");
  return 0;
}
