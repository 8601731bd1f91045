#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tg {

// The persistent key-value store of integers and strings that every game and service reads
// and writes directly. A value written anywhere (also from an ad event on another thread) is
// what the next read returns. All members are safe to call from several threads.
//
// A change that depends on the stored value is one atomic update of it (addInt, raiseIntTo,
// spendInt, set*IfAbsent), never a read followed by a write of what was read: another
// program sharing the store may change the value in between, and its change must count too.
class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual bool hasKey(std::string_view key) const = 0;
  // 0 when the key is absent or holds something that is not a number. A number stored as
  // text or as a real number (a store edited by hand) reads as that number, cut towards zero
  // and held inside the 32-bit range (platform/store/stored_number.h).
  virtual int32_t getInt(std::string_view key) const = 0;
  virtual void setInt(std::string_view key, int32_t value) = 0;
  // "" when the key is absent or holds an integer.
  virtual std::string getString(std::string_view key) const = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;

  // Adds delta to the stored integer (absent or not a number: 0), held inside the 32-bit
  // range, as one update. Returns the new value.
  virtual int32_t addInt(std::string_view key, int32_t delta) = 0;
  // Stores value unless the stored integer is already larger: the value never goes back.
  // Returns the value stored afterwards.
  virtual int32_t raiseIntTo(std::string_view key, int32_t value) = 0;
  // Takes `price` (not negative) from the stored integer (absent or not a number: 0) when it
  // holds at least that much, as one update; otherwise changes nothing. Returns whether it
  // was taken: two programs spending from one balance can never both be granted the same
  // points.
  virtual bool spendInt(std::string_view key, int32_t price) = 0;
  // Store the value only where the key is absent, as one update: whatever another program
  // stored meanwhile stays (first-start values).
  virtual void setIntIfAbsent(std::string_view key, int32_t value) = 0;
  virtual void setStringIfAbsent(std::string_view key, std::string_view value) = 0;
};

}  // namespace tg
