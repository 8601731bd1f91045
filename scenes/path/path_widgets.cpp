/*
 * Assembles a path button from a rectangle, a coloured image and a click handler, then styles it
 * and adds a white caption.
 */
#include "scenes/path/path_scene_parts.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_elements.h"
#include "scenes/ui/ui_builders.h"

namespace tg {

GameObject& makePathButton(Scene& scene, GameObject& parent, const std::string& name, const std::string& caption,
                           Vec2 anchor, Vec2 position, Vec2 size, Color colour, std::function<void()> onClick,
                           float fontSize) {
  GameObject& o = scene.create(name, &parent);
  o.add<RectTransform>().at(anchor, position, size);
  o.add<Image>().setColor(colour);
  o.add<Button>().onClick = std::move(onClick);
  styleButton(o);
  // An empty caption creates no label, which leaves the skin entries free for their own swatch and
  // price tag.
  if (!caption.empty()) makeLabel(scene, o, caption, fontSize, Color{1, 1, 1, 1}, true);
  return o;
}

}  // namespace tg
