// The desktop's preferences: the SQLite file in the data folder, written behind so that a
// held lock or a full disk never loses what the game accepted.
#include "app/platform_startup.h"

#include <cstdio>

#include "platform/core/message_text.h"
#include "platform/store/save_notice.h"
#include "platform/store/sqlite_preference_store.h"
#include "platform/store/write_behind_store.h"

namespace tg {

// Returns null exactly when error has been filled; a store recovered from damage sets notice
// instead and the run goes on.
std::unique_ptr<PreferenceStore> openPreferenceStore(const AppOptions& options, std::string& error,
                                                     std::string& notice, WriteBehindStore*& saving) {
  StoreSettings storeSettings;
  if (!options.dataDir.empty()) storeSettings.directory = options.dataDir;
  StoreOpenResult opened = SqlitePreferenceStore::open(storeSettings);
  switch (opened.status) {
    case StoreOpenStatus::Locked:
    case StoreOpenStatus::Unreadable:
      error = "cannot open the preferences in " + quotedForMessage(storeSettings.directory.string(), 200) + " (" +
              storeOpenStatusName(opened.status) + "): " + messageExcerpt(opened.error, 400);
      return nullptr;
    case StoreOpenStatus::RecoveredFromCorruption:
      notice = "the preferences were damaged and have been reset; the old file is " +
               messageExcerpt(opened.movedAsidePath.string(), 200) +
               (opened.error.empty() ? "" : " (" + messageExcerpt(opened.error, 400) + ")");
      break;
    case StoreOpenStatus::Opened:
    case StoreOpenStatus::CreatedFresh: break;
  }
  // A status that gets past the switch still needs a store, since the wrapper below takes it over.
  if (!opened.store) {
    error = "cannot open the preferences: " + messageExcerpt(opened.error, 400);
    return nullptr;
  }
  auto store = std::make_unique<WriteBehindStore>(std::move(opened.store));
  // A second, non-owning pointer: it is good only as long as the returned store lives.
  saving = store.get();
  WriteBehindStore* const kept = store.get();
  // The notice asks for the problem through this raw pointer, so it must not ask once the store is
  // gone.
  openSaveNotice([kept] { return kept->problem(); });
  return store;
}

bool RunningPlatform::finishSaving() {
  // No write-behind store, so nothing can be waiting.
  if (!saving) return true;
  const UnsavedReport report = saving->finish();
  // Read after finish(), so that the last attempt is in the figures.
  const SavingCounts c = saving->counts();
  // Only a run in which the disk refused something says how saving went.
  if (c.failedAttempts > 0) {
    std::fprintf(stderr,
                 "teeterglide: saving: %llu writes, %llu kept in memory and written later, %llu attempts refused, "
                 "%llu lost\n",
                 static_cast<unsigned long long>(c.writes), static_cast<unsigned long long>(c.writtenLater),
                 static_cast<unsigned long long>(c.failedAttempts), static_cast<unsigned long long>(c.lost));
  }
  // Refusals made good later are no failure: with 3 attempts refused and nothing left unsaved, the
  // line above is printed and the result is still true. False makes main turn exit code 0 into 1.
  if (report.empty()) return true;
  std::fprintf(stderr, "teeterglide: %s\n", report.message(saving->disk().path().string()).c_str());
  return false;
}

}  // namespace tg
