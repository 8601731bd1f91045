#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/store/preference_change.h"
#include "platform/store/preference_store.h"

namespace tg {

// An in-memory store for tests and for runs that must not touch the disk.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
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

  // Every key present, sorted, so tests can check exactly what was written.
  std::vector<std::string> keys() const;

 private:
  int32_t applyLocked(std::string_view key, const PreferenceChange& change);
  // The integer stored (a number kept as text: that number, other text: 0); nothing when absent.
  std::optional<int32_t> storedLocked(std::string_view key) const;

  mutable std::mutex mutex_;
  std::map<std::string, std::variant<int32_t, std::string>, std::less<>> values_;
};

}  // namespace tg
