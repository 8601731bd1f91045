#include "platform/store/memory_preference_store.h"

namespace tg {

bool MemoryPreferenceStore::hasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

int32_t MemoryPreferenceStore::getInt(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const auto* value = std::get_if<int32_t>(&it->second);
  return value ? *value : 0;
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

std::vector<std::string> MemoryPreferenceStore::keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> result;
  result.reserve(values_.size());
  for (const auto& entry : values_) result.push_back(entry.first);
  return result;
}

}  // namespace tg
