#pragma once
// The shared static service class of both games: first-start preference defaults and the
// service over the primary ad network (start-up, interstitials with their pacing gate,
// rewarded video, banner). Each game keeps its own share apart: the tower's match set-up in
// tower/game_config.h (`MatchSetup`), the path's level sizes and skin colours in
// path/path_levels.h (`PathLevels`).
//
// Threads: the ad network raises its events on its own threads. The handlers only write one
// preference (the store is thread-safe) or replace, load or show a network object; the
// references to those objects are guarded, so a handler may run while the game thread
// shows, polls or reloads.
#include <cstdint>
#include <string>


namespace tg {

class Core {
 public:
  Core() = delete;

  // Writes the first-start value of each of its keys that is absent; never changes a key
  // that exists. Called at the start of every game scene.
  static void InitPreferences();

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

  // Tests only: forget every network object and identifier, as at process start.
  static void resetForTests();

 private:
  static void Interstitial_OnAdClosed();
  static void HandleOnAdLoadedInter();
  static void HandleRewardedVideoRewarded();
  static void HandleRewardedVideoClosed();
  static void HandleRewardedVideoFailedToLoad();
};

}  // namespace tg
