#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tg {

// The persistent key-value store of integers and strings that every game and
// service reads and writes directly. Nothing is cached by implementations: a
// value written anywhere (also from an ad event on another thread) is what the
// next read returns. All members are safe to call from several threads.
class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual bool hasKey(std::string_view key) const = 0;
  // 0 when the key is absent or holds a string.
  virtual int32_t getInt(std::string_view key) const = 0;
  virtual void setInt(std::string_view key, int32_t value) = 0;
  // "" when the key is absent or holds an integer.
  virtual std::string getString(std::string_view key) const = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
};

}  // namespace tg
