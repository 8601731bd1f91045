#pragma once
// The preference keys the shared services read and write. Their types and first-start
// values are written by Core::InitPreferences.
#include <string>
#include <string_view>

namespace tg::keys {

inline constexpr std::string_view kInstallDate = "INSTALLDATE";
inline constexpr std::string_view kRateScore = "RATESCORE";
inline constexpr std::string_view kPreviousAd = "PREVAD";
inline constexpr std::string_view kRewardStatus = "REWARD_STATUS";
inline constexpr std::string_view kRewardType = "REWARD_TYPE";
inline constexpr std::string_view kCoins = "COINS";
inline constexpr std::string_view kSoundEffects = "Sound_SFX";
inline constexpr std::string_view kSoundMusic = "Sound_Music";
inline constexpr std::string_view kTutorialDone = "TUTORIALDONE";
inline constexpr std::string_view kLevel = "LVL";
inline constexpr std::string_view kPoints = "POINTS";
inline constexpr std::string_view kSelectedSkin = "SKIN";
inline constexpr std::string_view kSoundOn = "SOUND_ON";

// Ownership of design or skin `index`: "SKIN0", "SKIN1", ...
inline std::string ownedSkin(int index) { return "SKIN" + std::to_string(index); }

}  // namespace tg::keys
