#include "platform/core/behaviour.h"

#include "platform/core/scene.h"

namespace tg {

const GameTime& Behaviour::time() const { return scene().time(); }
const Input& Behaviour::input() const { return scene().input(); }

SequenceId Behaviour::startSequence(Sequence sequence, std::initializer_list<ObjectRef> tiedTo) {
  // Owned by or tied to something already gone or being destroyed: the sequence would touch
  // a destroyed object; drop it unrun.
  if (gameObject().isBeingDestroyed()) return 0;
  std::vector<ObjectId> tied;
  for (const ObjectRef& r : tiedTo) {
    if (r.gone() || r->isBeingDestroyed()) return 0;
    tied.push_back(r.id());
  }
  return scene().sequences().start(std::move(sequence), gameObject().id(), std::move(tied));
}

void Behaviour::stopSequence(SequenceId id) { scene().sequences().stop(id); }

TimerId Behaviour::startRepeating(std::function<void()> fn, double firstDelaySeconds, double periodSeconds) {
  if (gameObject().isBeingDestroyed()) return 0;
  return scene().timers().start(gameObject().id(), std::move(fn), firstDelaySeconds, periodSeconds);
}

void Behaviour::cancelTimer(TimerId id) { scene().timers().cancel(id); }

}  // namespace tg
