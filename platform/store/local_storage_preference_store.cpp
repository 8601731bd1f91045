/*
 * Keeps preferences as tagged text in a StorageArea, with a map in memory standing in for writes
 * the area refuses. Plain reads and sets go through entry and put, which take the mutex
 * themselves. Changes that depend on the present value go through applyLocked, which reads,
 * computes and writes under one hold of the mutex. Methods ending in Locked expect the caller to
 * hold it already.
 */
#include "platform/store/local_storage_preference_store.h"

#include <charconv>
#include <cstdio>

#include "platform/store/stored_number.h"

namespace tg {

namespace {

// The tag records the type: the number 42 is kept as "i:42", the text 42 as "s:42".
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
  // The whole rest must be one number that fits int32_t: "i:12x" stops before the end and
  // "i:99999999999" is out of range, so both give nothing.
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
  return entryLocked(key);
}

std::optional<std::string> LocalStoragePreferenceStore::entryLocked(std::string_view key) const {
  // A refused write leaves the area with an older value or none, so the copy in memory has to win.
  if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
  return area_->read(storageKey(key));
}

void LocalStoragePreferenceStore::put(std::string_view key, std::string value) {
  std::lock_guard lock(mutex_);
  putLocked(key, std::move(value));
}

void LocalStoragePreferenceStore::putLocked(std::string_view key, std::string value) {
  if (area_->write(storageKey(key), value)) {
    // Once the area has taken the new value, an earlier refused one must go, or entryLocked would
    // keep returning it.
    if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
    return;
  }
  // The message is printed once per store object, however many writes fail.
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

namespace {
// A number kept as text (a store edited by hand) reads as that number.
std::optional<int32_t> readNumber(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  if (const auto number = asInt(*text)) return number;
  // Text that is no integer gives 0 rather than nothing, so the entry still counts as present in
  // storedLocked.
  if (const auto words = asString(*text)) return integerFromText(*words).value_or(0);
  return std::nullopt;
}
}  // namespace

int32_t LocalStoragePreferenceStore::getInt(std::string_view key) const { return readNumber(entry(key)).value_or(0); }

void LocalStoragePreferenceStore::setInt(std::string_view key, int32_t value) {
  put(key, std::string(kIntTag) + std::to_string(value));
}

// Unlike getInt, this does not convert: an entry tagged as a number reads as empty text.
std::string LocalStoragePreferenceStore::getString(std::string_view key) const {
  const std::optional<std::string> text = entry(key);
  return text ? asString(*text).value_or(std::string()) : std::string();
}

void LocalStoragePreferenceStore::setString(std::string_view key, std::string_view value) {
  put(key, std::string(kStringTag) + std::string(value));
}

int32_t LocalStoragePreferenceStore::addInt(std::string_view key, int32_t delta) {
  return apply(key, PreferenceChange::add(delta));
}

int32_t LocalStoragePreferenceStore::raiseIntTo(std::string_view key, int32_t value) {
  return apply(key, PreferenceChange::raiseTo(value));
}

// The page's one thread reads and writes the entry without a pause, so another tab's
// purchase cannot come between the two.
bool LocalStoragePreferenceStore::spendInt(std::string_view key, int32_t price) {
  std::lock_guard lock(mutex_);
  // A missing entry counts as 0. With 5 stored and a price of 7 nothing is written; with a price
  // of 3 the entry becomes 2.
  if (storedLocked(key).value_or(0) < price) return false;
  applyLocked(key, PreferenceChange::add(-price));
  return true;
}

void LocalStoragePreferenceStore::setIntIfAbsent(std::string_view key, int32_t value) {
  apply(key, PreferenceChange::intIfAbsent(value));
}

void LocalStoragePreferenceStore::setStringIfAbsent(std::string_view key, std::string_view value) {
  apply(key, PreferenceChange::textIfAbsent(std::string(value)));
}

int32_t LocalStoragePreferenceStore::apply(std::string_view key, const PreferenceChange& change) {
  std::lock_guard lock(mutex_);
  return applyLocked(key, change);
}

std::optional<int32_t> LocalStoragePreferenceStore::storedLocked(std::string_view key) const {
  const std::optional<std::string> text = entryLocked(key);
  // An entry that reads as neither type counts as absent, as everywhere in this store.
  const bool present = text && (asInt(*text) || asString(*text));
  return present ? readNumber(text) : std::nullopt;
}

int32_t LocalStoragePreferenceStore::applyLocked(std::string_view key, const PreferenceChange& change) {
  const std::optional<int32_t> stored = storedLocked(key);
  const int32_t result = change.resultFor(stored);
  // A present value that the change must keep is returned without a write. An unreadable entry
  // came back as absent, so it does not stop here and is overwritten below.
  if (stored && change.keepsPresentValue()) return result;
  if (change.writesText()) {
    putLocked(key, std::string(kStringTag) + change.text());
  } else {
    putLocked(key, std::string(kIntTag) + std::to_string(result));
  }
  return result;
}

}  // namespace tg
