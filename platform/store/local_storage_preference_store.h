#pragma once
// The preference store of the browser build: the page's localStorage (synchronous, kept by
// the browser across visits, shared by the page's tabs). Every value is one entry under the
// store's prefix, its type in its first letters: "i:" and the decimal integer, or "s:" and
// the text. An entry that reads as neither (another program's, or damaged) counts as absent,
// so the next write replaces it. When the browser refuses a write (storage full, or turned
// off) the value is kept for this visit only, and that is reported once on standard error
// (the page's console); the game goes on.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/preference_change.h"
#include "platform/store/preference_store.h"

namespace tg {

// Text entries by key, as the page's localStorage holds them.
class StorageArea {
 public:
  virtual ~StorageArea() = default;
  // Nothing when there is no such entry or the storage cannot be read.
  virtual std::optional<std::string> read(std::string_view key) const = 0;
  // False when the storage refuses the write.
  virtual bool write(std::string_view key, std::string_view value) = 0;
};

// The page's own localStorage (browser build only).
std::unique_ptr<StorageArea> browserLocalStorage();

class LocalStoragePreferenceStore final : public PreferenceStore {
 public:
  static constexpr std::string_view kKeyPrefix = "teeterglide.";
  explicit LocalStoragePreferenceStore(std::unique_ptr<StorageArea> area);

  bool hasKey(std::string_view key) const override;
  int32_t getInt(std::string_view key) const override;
  void setInt(std::string_view key, int32_t value) override;
  std::string getString(std::string_view key) const override;
  void setString(std::string_view key, std::string_view value) override;
  int32_t addInt(std::string_view key, int32_t delta) override;
  int32_t raiseIntTo(std::string_view key, int32_t value) override;
  bool spendInt(std::string_view key, int32_t price) override;
  void setIntIfAbsent(std::string_view key, int32_t value) override;
  void setStringIfAbsent(std::string_view key, std::string_view value) override;

 private:
  // Reads, changes and writes one entry under one lock.
  int32_t apply(std::string_view key, const PreferenceChange& change);
  int32_t applyLocked(std::string_view key, const PreferenceChange& change);
  // The integer the entry holds (see getInt); nothing when it counts as absent.
  std::optional<int32_t> storedLocked(std::string_view key) const;
  std::optional<std::string> entryLocked(std::string_view key) const;
  void putLocked(std::string_view key, std::string value);
  // The entry's text (kept-for-this-visit values first), or nothing.
  std::optional<std::string> entry(std::string_view key) const;
  void put(std::string_view key, std::string value);

  mutable std::mutex mutex_;  // a page has one thread; the interface promises any
  std::unique_ptr<StorageArea> area_;
  std::map<std::string, std::string, std::less<>> unsaved_;  // writes the browser refused
  bool reportedRefusal_ = false;
};

}  // namespace tg
