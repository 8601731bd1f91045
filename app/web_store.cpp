// The page's preferences: its localStorage. There is no data folder in a page
// (--data-dir names none), and nothing to refuse opening: a browser that keeps nothing
// still lets the visit play.
#include "app/platform_startup.h"

#include "platform/store/local_storage_preference_store.h"

namespace tg {

std::unique_ptr<PreferenceStore> openPreferenceStore(const AppOptions&, std::string&, std::string&, WriteBehindStore*&) {
  return std::make_unique<LocalStoragePreferenceStore>(browserLocalStorage());
}

// The page's storage answers every write at once: nothing is left to write at the end.
bool RunningPlatform::finishSaving() { return true; }

}  // namespace tg
