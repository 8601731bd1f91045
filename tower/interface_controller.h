#pragma once
// The tower game's screens: setup, game, options, tutorial and finish panels, the labels
// that show coins, floors, the current player and the stability readout, the setup choices,
// the two sound switches, the finish screen's coin count and rewarded bonuses, and the
// design shop; every coin it pays or takes goes through the wallet (services/wallet.h). The
// object carrying it is tagged "interfaceController"; the match controller finds it there and
// calls ShowConfigPanel before its first frame.
//
// The operations are split by screen over interface_*.cpp files.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/image_data.h"
#include "platform/render/material.h"

namespace tg {

class gameController;
class Label;
class Image;
class Button;
class Toggle;
class AudioSource;
class showTextForSeconds;
class RewardedRequester;

class interfaceController : public BehaviourOf<interfaceController> {
 public:
  // Timings of the finish screen (the coin values are the rules': tower/rules/tower_coins.h).
  static constexpr double kCountStartGameSeconds = 1.0;  // wait before the floor count
  static constexpr double kCountStepGameSeconds = 0.8;   // wait after each counted floor
  static constexpr double kRewardPollRealSeconds = 0.5;
  // Field of view of the resting camera behind the setup and finish screens, and of a match.
  static constexpr float kRestingFieldOfViewDegrees = 70;
  static constexpr float kPlayFieldOfViewDegrees = 60;

  Ref<gameController> gc;  // found at creation by the tag "GameController"
  Ref<Label> floorsReached;  // game screen: "FLOORS: n"
  // Per design, the materials of the face pairs F1, F2 and F3; parallel to `designs`.
  std::vector<MaterialPtr> blocksMatF1;
  std::vector<MaterialPtr> blocksMatF2;
  std::vector<MaterialPtr> blocksMatF3;
  ObjectRef panelJuego;    // game screen
  ObjectRef panelConfig;   // setup screen
  ObjectRef panelFinish;   // finish screen
  ObjectRef panelOptions;  // options screen (play paused)
  ObjectRef panelTutorial; // one-time tutorial
  std::vector<Picture> designs;  // per design, its preview picture
  Ref<Image> currentDesign;      // setup screen: preview of the chosen design
  Ref<Label> configPlayers;      // setup screen: number of players
  Ref<Label> floorsLbl;          // setup screen: number of floors
  Ref<Label> coinsLbl;           // coin balance
  Ref<Label> playerLbl;          // game screen: whose turn it is, by name
  Ref<Label> seatsLbl;           // setup screen: who plays each seat, in turn order
  Ref<showTextForSeconds> addCoin;  // the "+2" flash of a turn that earned coins
  Ref<Label> finishBlocks;       // finish screen, blocks line
  Ref<Label> finishFloors;       // finish screen, floors line
  Ref<Button> doubleText;        // finish screen: double the match's coins by video
  Ref<Button> doubleImg;         // a second control for the same request
  Ref<Button> startGameButton;   // setup screen: starts; accepts input only for an owned design
  ObjectRef locked;              // setup screen: lock sign over a design not owned
  ObjectRef panelBuyDesign;      // setup screen: offer to buy the shown design
  Ref<Button> panelRewardCoins;  // the fixed coin reward by video
  Ref<Label> userCoins;          // coin balance
  Ref<Label> userCoins2;         // coin balance, second place
  Ref<Image> SFXImage;           // icon of the sound-effects switch
  Ref<Image> MusicImage;         // icon of the music switch
  Ref<Image> SFXImage2;          // the same two switches on the setup screen
  Ref<Image> MusicImage2;
  Ref<AudioSource> SFX_Source;   // muted by the sound-effects switch
  Ref<AudioSource> Music_Source; // muted by the music switch
  Ref<Label> designIndexLbl;     // setup screen: shown design, counted from 1
  ObjectRef playAlonePanel;      // setup screen: holds the play-alone toggle; one player only
  Ref<Toggle> playAlone;         // on: a single player plays alone
  Ref<Label> info;               // stability readout
  Ref<RewardedRequester> rewarded;  // the request and poller behind RequestRewarded (found at creation)
  // One message line inside the setup card and one inside the finish card: a reward that
  // brought nothing, a design that costs more coins than there are, a purchase.
  Ref<showTextForSeconds> setupMessage;
  Ref<showTextForSeconds> finishMessage;
  Ref<Label> finishKnockedOver;  // finish screen: who knocked the tower over (more than one human seat)
  Ref<showTextForSeconds> pressHint;  // game screen: why a press on a block was refused

  // --- engine handlers ---
  void onCreated() override;
  void onFirstFrame() override;
  void onFrame() override;      // Esc goes back one screen, Enter on (GoOn)
  void onLateFrame() override;  // per-frame labels
  void requiredLinks(RequiredLinks& links) const override {
    links.foundAtStart("gc", gc)
        .foundAtStart("rewarded", rewarded)
        .fromScene("floorsReached", floorsReached)
        .fromScene("blocksMatF1", blocksMatF1)
        .fromScene("blocksMatF2", blocksMatF2)
        .fromScene("blocksMatF3", blocksMatF3)
        .fromScene("panelJuego", panelJuego)
        .fromScene("panelConfig", panelConfig)
        .fromScene("panelFinish", panelFinish)
        .fromScene("panelOptions", panelOptions)
        .fromScene("panelTutorial", panelTutorial)
        .fromScene("designs", designs)
        .fromScene("currentDesign", currentDesign)
        .fromScene("configPlayers", configPlayers)
        .fromScene("floorsLbl", floorsLbl)
        .fromScene("coinsLbl", coinsLbl)
        .fromScene("playerLbl", playerLbl)
        .fromScene("seatsLbl", seatsLbl)
        .fromScene("addCoin", addCoin)
        .fromScene("finishBlocks", finishBlocks)
        .fromScene("finishFloors", finishFloors)
        .fromScene("doubleText", doubleText)
        .fromScene("doubleImg", doubleImg)
        .fromScene("startGameButton", startGameButton)
        .fromScene("locked", locked)
        .fromScene("panelBuyDesign", panelBuyDesign)
        .fromScene("panelRewardCoins", panelRewardCoins)
        .fromScene("userCoins", userCoins)
        .fromScene("userCoins2", userCoins2)
        .fromScene("SFXImage", SFXImage)
        .fromScene("MusicImage", MusicImage)
        .fromScene("SFXImage2", SFXImage2)
        .fromScene("MusicImage2", MusicImage2)
        .fromScene("SFX_Source", SFX_Source)
        .fromScene("Music_Source", Music_Source)
        .fromScene("designIndexLbl", designIndexLbl)
        .fromScene("playAlonePanel", playAlonePanel)
        .fromScene("playAlone", playAlone)
        .fromScene("info", info)
        .fromScene("setupMessage", setupMessage)
        .fromScene("finishMessage", finishMessage)
        .fromScene("finishKnockedOver", finishKnockedOver)
        .fromScene("pressHint", pressHint);
  }

  // --- setup screen ---
  void setMode(int32_t mode);
  void setFloors(int32_t incrementer);
  void setPlayer(int32_t incrementer);
  void ChangePlayAlone();
  void setDesign(int32_t incrementer);
  void ShowConfigPanel();
  void StartGame(bool repeatingLevel);

  // --- game, options and tutorial ---
  void ShowGamePanel();
  void ShowPanelOptions();
  void ShowPanelTutorial();
  void VolumeControl(const std::string& type);
  // One screen back: the tutorial closes, a match pauses (options) and the options resume
  // it, a fallen tower shows its finish screen at once, the finish screen goes to setup and
  // setup leaves for the launcher.
  void GoBack();
  // Enter, for a player without a mouse: the tutorial closes, the options resume, setup
  // starts the match (an owned design), the finish screen plays again. In a match Enter
  // belongs to the keyboard hand.
  void GoOn();
  // The setup screen's way out to the launcher.
  void LeaveToLauncher();
  // The options screen's way out of a match: ends it without paying and opens setup.
  void LeaveMatch();

  // --- finish screen, coins and the design shop ---
  // The match has ended: the finish screen (and its interstitial) comes once the falling
  // blocks have come to rest, or after kCollapseWatchRealSeconds, so the collapse is seen.
  void ShowFinishPanel();
  // Whether the finish screen is waiting for a fallen tower to come to rest.
  bool watchingCollapse() const;
  Sequence coinsCount(int32_t floors, int32_t floorValue);
  void RequestRewarded(int32_t type);
  void BuyDesign();
  // Why a press on a block was refused: it lies on one of the two top floors.
  void ShowPressHint();

  int32_t curDesignIndex() const { return curDesignIndex_; }
  int32_t coinsOnHold() const { return coinsOnHold_; }
  int32_t designCount() const { return static_cast<int32_t>(designs.size()); }

 private:
  // Rebuilds the resting tower with the materials of the design shown.
  void applyDesign();
  // Shows exactly one of the four main panels (or none for an empty handle).
  void showOnly(const ObjectRef& panel);
  void playClick();
  void playDenied();
  void showSoundIcon(const Ref<Image>& icon, bool on);
  // The finish screen itself: the interstitial, the result lines and the floor count.
  void showFinishNow();
  Sequence finishAfterCollapse();
  // A message for about `realSeconds`, whatever the time scale (the flash runs in game time).
  void flashMessage(const Ref<showTextForSeconds>& message, std::string text, float realSeconds = 2.5f);
  void setRewardControlsInteractable(bool on);
  // The play-alone toggle shows the value the next match will use, and the seats line who
  // will play.
  void showPlayAloneState();
  void showSeats();
  // The offer to buy looks disabled while the coins do not reach the price.
  void showBuyOffer();
  static bool isShown(const ObjectRef& panel);

  int32_t curDesignIndex_ = 0;
  int32_t coinsOnHold_ = 0;
  SequenceId finishWait_ = 0;
};

}  // namespace tg
