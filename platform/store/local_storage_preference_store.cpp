#include "platform/store/local_storage_preference_store.h"

#include <charconv>
#include <cstdio>

namespace tg {

namespace {

constexpr std::string_view kIntTag = "i:";
constexpr std::string_view kStringTag = "s:";

std::string storageKey(std::string_view key) {
  return std::string(LocalStoragePreferenceStore::kKeyPrefix) + std::string(key);
}

std::optional<int32_t> asInt(const std::string& text) {
  if (text.compare(0, kIntTag.size(), kIntTag) != 0) return std::nullopt;
  const char* first = text.data() + kIntTag.size();
  const char* last = text.data() + text.size();
  int32_t value = 0;
  const auto [end, code] = std::from_chars(first, last, value);
  if (code != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

std::optional<std::string> asString(const std::string& text) {
  if (text.compare(0, kStringTag.size(), kStringTag) != 0) return std::nullopt;
  return text.substr(kStringTag.size());
}

}  // namespace

LocalStoragePreferenceStore::LocalStoragePreferenceStore(std::unique_ptr<StorageArea> area) : area_(std::move(area)) {}

std::optional<std::string> LocalStoragePreferenceStore::entry(std::string_view key) const {
  std::lock_guard lock(mutex_);
  if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
  return area_->read(storageKey(key));
}

void LocalStoragePreferenceStore::put(std::string_view key, std::string value) {
  std::lock_guard lock(mutex_);
  if (area_->write(storageKey(key), value)) {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
    return;
  }
  if (!reportedRefusal_) {
    reportedRefusal_ = true;
    std::fprintf(stderr, "teeterglide: the browser refused to keep the preferences; progress lasts until the page closes\n");
  }
  unsaved_.insert_or_assign(std::string(key), std::move(value));
}

bool LocalStoragePreferenceStore::hasKey(std::string_view key) const {
  const std::optional<std::string> text = entry(key);
  return text && (asInt(*text) || asString(*text));
}

int32_t LocalStoragePreferenceStore::getInt(std::string_view key) const {
  const std::optional<std::string> text = entry(key);
  return text ? asInt(*text).value_or(0) : 0;
}

void LocalStoragePreferenceStore::setInt(std::string_view key, int32_t value) {
  put(key, std::string(kIntTag) + std::to_string(value));
}

std::string LocalStoragePreferenceStore::getString(std::string_view key) const {
  const std::optional<std::string> text = entry(key);
  return text ? asString(*text).value_or(std::string()) : std::string();
}

void LocalStoragePreferenceStore::setString(std::string_view key, std::string_view value) {
  put(key, std::string(kStringTag) + std::string(value));
}

}  // namespace tg
