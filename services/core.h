#pragma once
// The shared static service class of both games: first-start preference defaults, the
// service over the primary ad network (start-up, interstitials with their pacing gate,
// rewarded video, banner) and the current tower match set-up.
//
// Threads: the ad network raises its events on its own threads. The handlers only write one
// preference (the store is thread-safe) or replace, load or show a network object; the
// references to those objects are guarded, so a handler may run while the game thread
// shows, polls or reloads.
#include <cstdint>
#include <string>

#include "platform/core/math.h"
#include "services/game_config.h"

namespace tg {

class Core {
 public:
  Core() = delete;

  // The configuration of the current or next tower match. Game thread only; the setup
  // screen replaces it by a fresh record (`Core::Config = gameConfig{}`) at every visit.
  static inline gameConfig Config{};

  // Writes the first-start value of each of its keys that is absent; never changes a key
  // that exists. Called at the start of every game scene.
  static void InitPreferences();

  // --- path game: level size from "LVL", skin colours ---
  // Grid width and depth of the current level, read from "LVL" at every call.
  static int32_t GetXsize();
  static int32_t GetZsize();
  static int32_t InitialX() { return 10; }  // width of the first levels
  static int32_t InitialZ() { return 8; }   // depth of the first levels
  // The colour of ball skin `skinIndex` (alpha 1); skin 0's colour for an unknown number.
  static Color GetSkinColor(int32_t skinIndex);

  // --- primary ad service ---
  // Starts the network, subscribes the rewarded-video handlers again (they add up over
  // calls) and ends any request left over: "REWARD_STATUS" := Failed.
  static void InitializeAds();
  // A new interstitial loading in place of the current one; it reloads after every close.
  static void PreloadInterstitial();
  // Shows the loaded interstitial and counts it in "PREVAD"; nothing when none is loaded.
  static void ShowPreloadedInterstitial();
  // A new interstitial that shows itself on arrival; counted in "PREVAD" at once.
  static void ShowAdInterstitial();
  // Counts a view in "PREVAD" without showing anything.
  static void FakeViewInterstitial();
  // The pacing gate: whether at least `forceMinutesDif` minutes (1 when it is not above 0)
  // have passed since "PREVAD". A missing or unreadable "PREVAD" allows. No side effects.
  static bool AllowInterstitial(float forceMinutesDif);
  static void PreloadRewardedVideo();
  // Shows the loaded rewarded video; "REWARD_STATUS" := Failed at once when there is none.
  static void ShowRewarded();
  // Replaces the banner by a new one at the bottom of the screen and loads it.
  static void ShowAdBanner();
  static void HideBanner();

  // The network's application and unit identifiers, from the settings at first use.
  static std::string appId();
  static std::string interId();
  static std::string rewardId();
  static std::string bannerId();

  // Tests only: forget every network object, identifier and match set-up, as at process start.
  static void resetForTests();

 private:
  static void Interstitial_OnAdClosed();
  static void HandleOnAdLoadedInter();
  static void HandleRewardedVideoRewarded();
  static void HandleRewardedVideoClosed();
  static void HandleRewardedVideoFailedToLoad();
};

}  // namespace tg
