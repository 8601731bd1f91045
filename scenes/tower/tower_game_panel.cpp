// The game screen: floors and player, the options control, the height slider along the
// right edge, the zoom controls, the stability readout and the wobble warning.
#include "tower/cam_controller.h"
#include "tower/height_controller.h"
#include "tower/interface_controller.h"
#include "services/show_text_for_seconds.h"
#include "scenes/tower/tower_screens.h"
#include "tower/tower_held_cue.h"
#include "tower/tower_turn_hint.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "scenes/ui/ui_icons.h"
#include "scenes/ui/ui_widgets.h"
#include "tower/tower_tags.h"

namespace tg::tower_screens {

namespace {

constexpr int32_t kZoomStepDegrees = 5;

}  // namespace

GameObject* buildGamePanel(Scene& scene, GameObject& root, interfaceController& ui, const TowerScreensSettings& settings) {
  GameObject& panel = makePanel(scene, &root, "panelJuego", Color{0, 0, 0, 0});
  ui.panelJuego = ObjectRef(&panel);

  const BoundButtons<interfaceController> button{scene, root};
  GameObject& options = button(panel, "", {0, 1}, {105, -85}, {150, 130}, Style::quiet,
                               [](interfaceController& c) { c.ShowPanelOptions(); }, 40, pauseIcon());
  options.setName("Options");

  GameObject& floors = makeText(scene, panel, "FLOORS: 0", {0.5f, 1}, {-40, -70}, {560, 90}, 58, Style::text, true);
  floors.setName("Floors reached");
  ui.floorsReached = floors.get<Label>();
  GameObject& player = makeText(scene, panel, "Your turn", {0.5f, 1}, {-40, -150}, {560, 80}, 50, Style::gold, true);
  player.setName("Player");
  ui.playerLbl = player.get<Label>();
  GameObject& computer = makeText(scene, panel, "The computer plays...", {0.5f, 1}, {-40, -215}, {560, 60}, 40, Style::soft, true);
  computer.setName("Computer turn");
  computer.setActive(false);
  panel.add<towerTurnHint>().hint = ObjectRef(&computer);

  // The wobble warning, shown by the match while the tower is unstable.
  GameObject& advice = makeBox(scene, panel, "Unstable advice", {0.5f, 1}, {-40, -305}, {640, 96},
                               Color{0.85f, 0.3f, 0.15f, 0.9f});
  makeText(scene, advice, "Careful, it wobbles!", {0.5f, 0.5f}, {0, 0}, {620, 90}, 48, Style::text, true);
  advice.setActive(false);

  // The height slider along the right edge: top of the slider, top of the tower. It takes
  // the touches on it and shields the tower from pinches.
  SliderParts slider = makeVerticalSlider(scene, panel, "Height slider", {1, 0.5f}, {-95, 40}, {130, 1000},
                                          Color{1, 1, 1, 0.35f}, Style::action);
  slider.track->setTag(tags::kAvoidTouchscreen);
  heightController& height = slider.track->add<heightController>();
  height.cueTransform = ObjectRef(slider.cue);
  slider.cue->get<RectTransform>()->anchoredPosition = {0, 0};  // the camera starts half-way up the tower
  makeText(scene, panel, "Top", {1, 0.5f}, {-95, 612}, {160, 60}, 38, Style::soft, true);
  makeText(scene, panel, "Base", {1, 0.5f}, {-95, -532}, {160, 60}, 38, Style::soft, true);

  // Zoom: in and out by a few degrees of the field of view.
  GameObject& zoom = scene.create("Zoom controls", &panel);
  zoom.add<RectTransform>().at({0, 0}, {105, 420}, {150, 290});
  zoom.add<Image>().setColor(Color{0, 0, 0, 0.001f});
  zoom.get<Image>()->setTakesHits(true);
  zoom.setTag(tags::kAvoidTouchscreen);
  if (settings.camera) {
    const BoundButtons<camController> zoomButton{scene, *settings.camera, 80};
    zoomButton(zoom, "+", {0.5f, 1}, {0, -68}, {140, 135}, Style::quiet,
               [](camController& rig) { rig.Zoom(-kZoomStepDegrees); })
        .setName("Zoom in");
    zoomButton(zoom, "-", {0.5f, 0}, {0, 68}, {140, 135}, Style::quiet,
               [](camController& rig) { rig.Zoom(kZoomStepDegrees); })
        .setName("Zoom out");
  }

  // The mark over a held block: colour is not the only sign of touching or free.
  GameObject& badge = makeBox(scene, panel, "Held mark", {0, 0}, {0, 0}, {120, 120}, Color{1, 1, 1, 1}, discIcon());
  GameObject& symbol = makeBox(scene, badge, "Held mark symbol", {0.5f, 0.5f}, {0, 0}, {104, 104}, Color{1, 1, 1, 1});
  badge.setActive(false);
  towerHeldCue& cue = panel.add<towerHeldCue>();
  cue.badge = ObjectRef(&badge);
  cue.symbol = ObjectRef(&symbol);
  cue.touchingSymbol = openRingIcon();
  cue.freeSymbol = tickIcon();

  // Why a press was refused, over the lower part of the tower where the press was.
  GameObject& hint = makeText(scene, panel, "", {0.5f, 0}, {0, 330}, {900, 70}, 46, Style::text, true);
  hint.setName("Press hint");
  hint.get<Label>()->setAlpha(0);
  ui.pressHint = &hint.add<showTextForSeconds>();

  GameObject& info = makeText(scene, panel, "", {0.5f, 0}, {0, 230}, {1060, 60}, 28, Style::soft);
  info.setName("Stability");
  ui.info = info.get<Label>();
  return &advice;
}

}  // namespace tg::tower_screens
