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
#include "tower/rules/bomb_timer.h"

namespace tg {

// Called every frame while the match plays, this compares game time with explodeOn, sounds the
// warning once, then pushes the blocks within reach and clears the bomb. The blast leaves
// gameStatus alone; GameOver sets it to Finished, after which onFrame stops these checks.
void gameController::CheckGameFinished() {
  const double now = time().gameSeconds;
  if (BombTimer::warningDue(now, explodeOn, ticTacDone, gameSpeed)) {
    PlayAudio(soundTicTac);
    ticTacDone = true;
  }
  if (BombTimer::blastDue(now, explodeOn)) {
    const Vec3 centre = BombTimer::centre();
    for (Collider* c : scene().system<PhysicsWorld>().overlapSphere(centre, explosionRadius)) {
      GameObject& o = c->gameObject();
      RigidBody* body = o.get<RigidBody>();
      // The sphere can also catch colliders that aren't blocks, so the tag and a body are both
      // required.
      if (!o.compareTag(tags::kBlock) || !body) continue;
      const float strength = BombTimer::blastStrength(expMinPower, expMaxPower, randomSource());
      body->addExplosionImpulse(strength, centre, explosionRadius, BombTimer::kUpwardLift);
    }
    // Without this reset the passed time would stay due on later frames.
    explodeOn = BombTimer::kNone;
    PlayAudio(soundBomb);
  }
}

void gameController::GameOver() {
  gameStatus = GameStatus::Finished;
  if (interfaceController* ui = UI.get()) ui->ShowFinishPanel();
}

}  // namespace tg
