/*
 * Computes what a change leaves behind, folds two successive changes into one, and words a change
 * for messages. The factories start from a default change, an adjustment that adds 0 and has no
 * floor, and set only what differs. Folding relies on resultFor with nothing stored to find the
 * value an earlier write leaves.
 */
#include "platform/store/preference_change.h"

#include <algorithm>
#include <utility>

#include "platform/core/message_text.h"
#include "platform/store/stored_number.h"

namespace tg {

namespace {
// Added in 64 bits so that the sum cannot overflow before it is held in range: 2147483647 + 1
// stays 2147483647.
int32_t saturatingSum(int32_t a, int32_t b) { return integerFromWhole(int64_t(a) + int64_t(b)); }
}  // namespace

PreferenceChange PreferenceChange::setInt(int32_t value) {
  PreferenceChange c;
  c.kind_ = Kind::SetInt;
  c.value_ = value;
  return c;
}

PreferenceChange PreferenceChange::setText(std::string text) {
  PreferenceChange c;
  c.kind_ = Kind::SetText;
  c.text_ = std::move(text);
  return c;
}

PreferenceChange PreferenceChange::intIfAbsent(int32_t value) {
  PreferenceChange c = setInt(value);
  c.kind_ = Kind::IntIfAbsent;
  return c;
}

PreferenceChange PreferenceChange::textIfAbsent(std::string text) {
  PreferenceChange c = setText(std::move(text));
  c.kind_ = Kind::TextIfAbsent;
  return c;
}

PreferenceChange PreferenceChange::add(int32_t delta) {
  PreferenceChange c;
  c.delta_ = delta;
  return c;
}

PreferenceChange PreferenceChange::raiseTo(int32_t floor) {
  PreferenceChange c;
  c.floor_ = floor;
  return c;
}

int32_t PreferenceChange::resultFor(std::optional<int32_t> stored) const {
  switch (kind_) {
    case Kind::SetInt: return value_;
    case Kind::SetText: return integerFromText(text_).value_or(0);
    case Kind::IntIfAbsent: return stored.value_or(value_);
    case Kind::TextIfAbsent: return stored ? *stored : integerFromText(text_).value_or(0);
    case Kind::Adjust: break;
  }
  // The floor comes after the sum: 10 stored, 30 taken off and a floor of 5 give -20, then 5.
  return std::max(saturatingSum(stored.value_or(value_), delta_), floor_);
}

PreferenceChange PreferenceChange::then(const PreferenceChange& later) const {
  switch (later.kind_) {
    case Kind::SetInt:
    case Kind::SetText: return later;
    // Every change leaves the key there, so a later one for an absent key does nothing.
    case Kind::IntIfAbsent:
    case Kind::TextIfAbsent: return *this;
    case Kind::Adjust: break;
  }
  switch (kind_) {
    case Kind::SetInt:
    // The earlier write fixes the value whatever was stored, so the pair becomes a plain integer:
    // text "12" followed by adding 3 is set to 15.
    case Kind::SetText: return setInt(later.resultFor(resultFor(std::nullopt)));
    case Kind::IntIfAbsent:
    case Kind::TextIfAbsent: {
      // The adjustment applies to what is stored, or to this value where nothing is.
      PreferenceChange c = later;
      // For 100 if absent followed by adding 5, an absent key ends at 105 and a stored 40 at 45.
      c.value_ = resultFor(std::nullopt);
      return c;
    }
    case Kind::Adjust: break;
  }
  // max(sat(max(sat(x + d1), f1) + d2), f2) = max(sat(x + d1 + d2), sat(f1 + d2), f2): the sum
  // held in range is monotonic, so a max passes through it.
  PreferenceChange c = *this;
  c.delta_ = saturatingSum(delta_, later.delta_);
  // An earlier floor moves with the later addition: at least 20, then minus 5, is at least 15. The
  // no-floor marker must not move, or adding 5 would turn it into a real floor.
  const int32_t carriedFloor = floor_ == kNoFloor ? kNoFloor : saturatingSum(floor_, later.delta_);
  c.floor_ = std::max(carriedFloor, later.floor_);
  return c;
}

std::string PreferenceChange::describe() const {
  switch (kind_) {
    case Kind::SetInt: return "= " + std::to_string(value_);
    case Kind::SetText: return "= " + quotedForMessage(text_, 60);
    case Kind::IntIfAbsent: return "= " + std::to_string(value_) + " if absent";
    case Kind::TextIfAbsent: return "= " + quotedForMessage(text_, 60) + " if absent";
    case Kind::Adjust: break;
  }
  std::string out;
  if (delta_ != 0 || floor_ == kNoFloor) {
    // Widened before the sign is turned, because the lowest 32-bit integer has no positive
    // counterpart in 32 bits.
    out = (delta_ < 0 ? "- " : "+ ") + std::to_string(delta_ < 0 ? -int64_t(delta_) : int64_t(delta_));
  }
  if (floor_ != kNoFloor) out += (out.empty() ? "" : ", ") + std::string("at least ") + std::to_string(floor_);
  if (value_ != 0) out += ", from " + std::to_string(value_) + " if absent";
  return out;
}

}  // namespace tg
