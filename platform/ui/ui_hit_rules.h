#pragma once
// Which objects are user-interface elements, which take pointer hits, and which object
// reacts to a hit.
namespace tg {

class GameObject;

// An object with a RectTransform.
bool isUiElement(const GameObject& object);
// Buttons, toggles and touch areas take hits; images and labels only when marked so.
bool elementTakesHits(const GameObject& object);
// The object that reacts to a hit on `hit`: the nearest of it and its parents that carries
// a button, a toggle or a touch area; null when none does (the hit is absorbed).
GameObject* controlForHit(GameObject& hit);

}  // namespace tg
