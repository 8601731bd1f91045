/*
 * Builds the sandbox ads as objects in the overlay scene and runs the full-screen ones until they
 * end. Opening a full-screen ad adds its root to a shared list, and input capture is set from
 * whatever is still up in that list. Each frame adds real time and ends a countdown by itself,
 * while the close button and Escape go through close(). Both ways meet in finish(), which removes
 * the overlay and then calls the handler. The list has no lock, so all of this must stay on one
 * thread.
 */
#include "platform/ads/sandbox_overlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/overlay.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"

namespace tg {

namespace {

// The full-screen ads that are up, oldest first; the overlay captures input while any is.
std::vector<ObjectRef>& fullScreens() {
  static std::vector<ObjectRef> refs;
  return refs;
}

// Prunes before it decides, so callers need not report each ad that goes. An object marked as
// being destroyed counts as gone even while its handle still resolves.
void updateCapture() {
  auto& refs = fullScreens();
  refs.erase(std::remove_if(refs.begin(), refs.end(),
                            [](const ObjectRef& r) {
                              GameObject* o = r.get();
                              return !o || o->isBeingDestroyed();
                            }),
             refs.end());
  // With two ads up, closing one leaves the input captured until the other goes too.
  setOverlayCapturesInput(!refs.empty());
}

GameObject& box(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 position,
                Vec2 size) {
  GameObject& o = scene.create(name, parent);
  o.add<RectTransform>().at(anchor, position, size);
  return o;
}

Label& text(GameObject& o, std::string value, float fontSize, Color color, bool bold = false) {
  Label& label = o.add<Label>();
  label.setText(std::move(value));
  label.setFontSize(fontSize);
  label.setColor(color);
  label.setBold(bold);
  return label;
}

constexpr Color kScreen{0.06f, 0.07f, 0.10f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDim{0.70f, 0.72f, 0.78f, 1};

}  // namespace

ObjectRef openSandboxFullScreenAd(const SandboxFullScreenLook& look,
                                  std::function<void(bool)> onFinished) {
  Scene& scene = overlayScene();
  GameObject& root = scene.create("SandboxFullScreenAd");
  root.add<RectTransform>().stretch();
  Image& backdrop = root.add<Image>();
  backdrop.setColor(kScreen);
  backdrop.setTakesHits(true);  // nothing below it can be pressed

  text(box(scene, "Badge", &root, {0.5f, 1}, {0, -150}, {900, 80}), "TEST AD  -  SANDBOX NETWORK", 40,
       kDim);
  text(box(scene, "Title", &root, {0.5f, 0.78f}, {0, 0}, {1000, 140}), look.title, 88, kWhite, true);
  GameObject& art = box(scene, "Picture", &root, {0.5f, 0.52f}, {0, 0}, {760, 560});
  art.add<Image>().setColor(look.accent);
  GameObject& artInner = box(scene, "PictureInset", &art, {0.5f, 0.5f}, {0, 0}, {520, 320});
  artInner.add<Image>().setColor(Color{1, 1, 1, 0.25f});
  text(box(scene, "PictureText", &art, {0.5f, 0.5f}, {0, 0}, {700, 120}), "Your ad here", 64, kWhite,
       true);
  Label& status = text(box(scene, "Status", &root, {0.5f, 0.25f}, {0, 0}, {1000, 100}), "", 56, kWhite);

  GameObject& closeObject = box(scene, "Close", &root, {0.5f, 0.12f}, {0, 0}, {560, 140});
  closeObject.add<Image>().setColor(Color{0.85f, 0.25f, 0.25f, 1});
  Button& closeButton = closeObject.add<Button>();
  Label& closeText = text(box(scene, "CloseText", &closeObject, {0.5f, 0.5f}, {0, 0}, {540, 120}),
                          "Close", 56, kWhite, true);

  SandboxFullScreenAd& ad = root.add<SandboxFullScreenAd>();
  ad.closableAfterSeconds = look.closableAfterSeconds;
  ad.countdownSeconds = look.countdownSeconds;
  ad.onFinished = std::move(onFinished);
  ad.status_ = &status;
  ad.closeButton_ = &closeButton;
  ad.closeText_ = &closeText;
  // The button keeps a handle and looks the ad up on each press, so a press after the root has
  // gone does nothing.
  ObjectRef rootRef(&root);
  closeButton.onClick = [rootRef] {
    if (GameObject* o = rootRef.get()) {
      if (auto* a = o->get<SandboxFullScreenAd>()) a->close();
    }
  };
  // Must follow the assignments above: it reads the times and the three refs, and gives the text
  // and the button their right state before the first frame.
  ad.refresh();

  // Added at the back, which is where topSandboxFullScreenAd() looks for the newest ad.
  fullScreens().push_back(rootRef);
  updateCapture();
  return rootRef;
}

ObjectRef openSandboxBanner(const std::string& bannerText) {
  Scene& scene = overlayScene();
  GameObject& strip = scene.create("SandboxBanner");
  RectTransform& rect = strip.add<RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 0};
  // Anchored from 0 to 1 across with no extra width, the strip follows the screen width; the pivot
  // at its bottom edge makes its 160 units grow upwards.
  rect.pivot = {0.5f, 0};
  rect.anchoredPosition = {0, 0};
  rect.sizeDelta = {0, 160};
  strip.add<Image>().setColor(Color{0.98f, 0.80f, 0.22f, 1});
  GameObject& label = scene.create("BannerText", &strip);
  label.add<RectTransform>().stretch(10);
  text(label, bannerText, 42, Color{0.12f, 0.10f, 0.05f, 1}, true);
  return ObjectRef(&strip);
}

void closeSandboxOverlay(ObjectRef overlay) {
  // Banners come through here too. They are not in the list, so removing one leaves the capture as
  // the full-screen ads need it.
  if (GameObject* o = overlay.get()) o->scene().destroy(o);
  updateCapture();
}

bool sandboxFullScreenAdShowing() {
  updateCapture();
  return !fullScreens().empty();
}

SandboxFullScreenAd* topSandboxFullScreenAd() {
  updateCapture();
  if (fullScreens().empty()) return nullptr;
  GameObject* o = fullScreens().back().get();
  return o ? o->get<SandboxFullScreenAd>() : nullptr;
}

bool SandboxFullScreenAd::close() {
  if (finished_ || !closable()) return false;
  // With a countdown of 5, closing at 3 seconds reports false and at 5 or later true. An ad
  // without a countdown reports false however long it was up.
  const bool watched = countdownSeconds > 0 && elapsed_ >= countdownSeconds;
  finish(watched);
  return true;
}

void SandboxFullScreenAd::onFirstFrame() { refresh(); }

void SandboxFullScreenAd::onFrame() {
  if (finished_) return;
  // Added before Escape is read, so Escape on the very frame that completes the countdown still
  // reports true.
  elapsed_ += time().realFrameSeconds;
  // Esc (a phone's back key) does what the close control does, once it may be used: a
  // desktop player expects Esc to leave whatever covers the game.
  if (input().keyPressed(Key::Escape) && topSandboxFullScreenAd() == this && close()) return;
  if (countdownSeconds > 0 && elapsed_ >= countdownSeconds) {
    finish(true);
    return;
  }
  refresh();
}

void SandboxFullScreenAd::refresh() {
  if (Label* status = status_.get()) {
    if (countdownSeconds > 0) {
      // Rounded up: 2.1 seconds left reads as 3, and 0 appears only once the time has run out. The
      // max keeps a late frame from showing a negative number.
      const int left = std::max(0, static_cast<int>(std::ceil(countdownSeconds - elapsed_)));
      status->setText("Reward in " + std::to_string(left) + " s");
    } else if (!closable()) {
      const int left = std::max(0, static_cast<int>(std::ceil(closableAfterSeconds - elapsed_)));
      status->setText("You can close this in " + std::to_string(left) + " s");
    } else {
      status->setText("Thanks for watching");
    }
  }
  if (Button* button = closeButton_.get()) button->setInteractable(closable());
  if (Label* closeText = closeText_.get()) {
    closeText->setText(countdownSeconds > 0 ? "Skip (no reward)" : "Close");
    closeText->setFontSize(countdownSeconds > 0 ? 44.0f : 56.0f);
  }
}

void SandboxFullScreenAd::finish(bool watchedToEnd) {
  // Set before anything else, so a later close() or frame returns early and the handler is not
  // called twice.
  finished_ = true;
  // Taken out first: the handler may open another ad, and this object is going.
  auto handler = std::move(onFinished);
  onFinished = nullptr;
  closeSandboxOverlay(ObjectRef(&gameObject()));
  // Runs after the overlay is closed, so an ad opened by the handler sets the capture last. Only
  // the local copy is used here, as the members may have gone with the object.
  if (handler) handler(watchedToEnd);
}

}  // namespace tg
