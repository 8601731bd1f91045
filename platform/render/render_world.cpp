#include "platform/render/render_world.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/particle_burst.h"
#include "platform/render/trail_renderer.h"

namespace tg {

void RenderWorld::animate() {
  const double now = scene_.time().gameSeconds;
  bool moving = false;
  // Hidden ones age all the same, but nobody sees them move.
  for (TrailRenderer* t : trails.items()) moving |= t->advance(now) && t->gameObject().activeInHierarchy();
  // A finished burst may destroy its object; that only takes effect at the end of a frame.
  for (ParticleBurst* b : std::vector<ParticleBurst*>(bursts.items()))
    moving |= b->advance(now) && b->gameObject().activeInHierarchy();
  if (moving) scene_.markChanged();
}

}  // namespace tg
