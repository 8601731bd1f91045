#pragma once
// What the writes to one key, taken together in order, do to the value stored there: the
// unit in which writes wait for the disk and are written. A change replaces the value (an
// integer or a text), stores one only where the key is absent, or adjusts the stored
// integer: adds to it (held inside the 32-bit range) and then raises it to at least a floor.
// Changes compose, so any number of writes to a key waiting for the disk are one change,
// applied to what the disk holds when it takes them; this is what keeps a balance right when
// two programs share the store.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace tg {

class PreferenceChange {
 public:
  static PreferenceChange setInt(int32_t value);
  static PreferenceChange setText(std::string text);
  static PreferenceChange intIfAbsent(int32_t value);
  static PreferenceChange textIfAbsent(std::string text);
  static PreferenceChange add(int32_t delta);
  static PreferenceChange raiseTo(int32_t floor);

  // This change followed by `later`. Additions are summed (the sum held inside the range),
  // so a run of them differs from one by one only where the balance touches a limit.
  PreferenceChange then(const PreferenceChange& later) const;

  // Whether the result depends on what is stored.
  bool dependsOnStored() const { return kind_ != Kind::SetInt && kind_ != Kind::SetText; }
  // Whether a value already stored is left as it is (only an absent key is written).
  bool keepsPresentValue() const { return kind_ == Kind::IntIfAbsent || kind_ == Kind::TextIfAbsent; }
  // Whether what it writes is a text (else an integer).
  bool writesText() const { return kind_ == Kind::SetText || kind_ == Kind::TextIfAbsent; }
  // The value afterwards read as an integer, where `stored` was the integer stored (nothing
  // when the key was absent; a value that is no number counts as 0).
  int32_t resultFor(std::optional<int32_t> stored) const;
  const std::string& text() const { return text_; }

  // For messages: "+ 45", "at least 23", "= 120", "= '01/02/2025 03:04:05'", "= 1 if absent".
  std::string describe() const;

  friend bool operator==(const PreferenceChange&, const PreferenceChange&) = default;

 private:
  enum class Kind { SetInt, SetText, IntIfAbsent, TextIfAbsent, Adjust };
  static constexpr int32_t kNoFloor = std::numeric_limits<int32_t>::min();

  Kind kind_ = Kind::Adjust;
  int32_t value_ = 0;         // SetInt, IntIfAbsent; Adjust: what an absent key counts as
  std::string text_;          // SetText, TextIfAbsent
  int32_t delta_ = 0;         // Adjust: added first
  int32_t floor_ = kNoFloor;  // Adjust: then raised to at least this
};

}  // namespace tg
