// The bomb of a Boom match and the end of a match.
#include "platform/core/platform_services.h"
#include "platform/core/scene.h"
#include "tower/game_controller.h"
#include "tower/interface_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/sys/random.h"
#include "services/scene_tags.h"

namespace tg {

void gameController::CheckGameFinished() {
  const double now = time().gameSeconds;
  if (now + double(kBombWarningRealSeconds * gameSpeed) > double(explodeOn) && explodeOn > 0 && !ticTacDone) {
    PlayAudio(soundTicTac);
    ticTacDone = true;
  }
  if (double(explodeOn) < now && explodeOn > 0) {
    const Vec3 centre = bombCentre();
    for (Collider* c : scene().system<PhysicsWorld>().overlapSphere(centre, explosionRadius)) {
      GameObject& o = c->gameObject();
      RigidBody* body = o.get<RigidBody>();
      if (!o.compareTag(tags::kBlock) || !body) continue;
      const float strength = randomSource().range(10 * expMinPower, 10 * expMaxPower) / 10;
      body->addExplosionImpulse(strength, centre, explosionRadius, kBombUpwardLift);
    }
    explodeOn = -1;
    PlayAudio(soundBomb);
  }
}

void gameController::GameOver() {
  gameStatus = GameStatus::Finished;
  if (interfaceController* ui = UI.get()) ui->ShowFinishPanel();
}

}  // namespace tg
