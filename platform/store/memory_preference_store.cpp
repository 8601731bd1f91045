/*
 * Keeps each preference in a sorted map as either an integer or a text, and guards the map with
 * one mutex. Plain sets replace the entry and its type. Updates that depend on the old value are
 * built as a PreferenceChange and go through applyLocked, which reads the old integer, asks the
 * change for the result and stores it. Public methods take the mutex and the Locked helpers expect
 * it held; it is not recursive, so a helper must not call a public method.
 */
#include "platform/store/memory_preference_store.h"

#include <optional>

#include "platform/store/stored_number.h"

namespace tg {

bool MemoryPreferenceStore::hasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

int32_t MemoryPreferenceStore::getInt(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  // A text entry is converted only for this answer and stays text: "12" reads as 12 here and still
  // as "12" from getString.
  if (const auto* value = std::get_if<int32_t>(&it->second)) return *value;
  return integerFromText(std::get<std::string>(it->second)).value_or(0);
}

void MemoryPreferenceStore::setInt(std::string_view key, int32_t value) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
}

std::string MemoryPreferenceStore::getString(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  const auto* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string();
}

void MemoryPreferenceStore::setString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::string(value));
  } else {
    it->second = std::string(value);
  }
}

int32_t MemoryPreferenceStore::addInt(std::string_view key, int32_t delta) {
  std::lock_guard lock(mutex_);
  return applyLocked(key, PreferenceChange::add(delta));
}

int32_t MemoryPreferenceStore::raiseIntTo(std::string_view key, int32_t value) {
  std::lock_guard lock(mutex_);
  return applyLocked(key, PreferenceChange::raiseTo(value));
}

// Check and deduction share one lock, so two threads cannot both spend the same balance. With 50
// stored and a price of 30, the first call leaves 20 and the second returns false.
bool MemoryPreferenceStore::spendInt(std::string_view key, int32_t price) {
  std::lock_guard lock(mutex_);
  if (storedLocked(key).value_or(0) < price) return false;
  applyLocked(key, PreferenceChange::add(-price));
  return true;
}

void MemoryPreferenceStore::setIntIfAbsent(std::string_view key, int32_t value) {
  std::lock_guard lock(mutex_);
  applyLocked(key, PreferenceChange::intIfAbsent(value));
}

void MemoryPreferenceStore::setStringIfAbsent(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  applyLocked(key, PreferenceChange::textIfAbsent(std::string(value)));
}

// Absent and "text that is no number" must stay apart: the first gives nothing, the second 0, so
// the IfAbsent changes leave such a text alone.
std::optional<int32_t> MemoryPreferenceStore::storedLocked(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* number = std::get_if<int32_t>(&it->second)) return *number;
  return integerFromText(std::get<std::string>(it->second)).value_or(0);
}

int32_t MemoryPreferenceStore::applyLocked(std::string_view key, const PreferenceChange& change) {
  auto it = values_.find(key);
  const std::optional<int32_t> stored = storedLocked(key);
  const int32_t result = change.resultFor(stored);
  if (stored && change.keepsPresentValue()) return result;
  std::variant<int32_t, std::string> value = result;
  // The result is only the text read as an integer; the entry itself must receive the text.
  if (change.writesText()) value = change.text();
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  return result;
}

std::vector<std::string> MemoryPreferenceStore::keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> result;
  result.reserve(values_.size());
  for (const auto& entry : values_) result.push_back(entry.first);
  return result;
}

}  // namespace tg
