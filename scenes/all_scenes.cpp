/*
 * Ties each scene name to the function that builds it. The builders are passed as functions and
 * not called here, so registering creates no scene objects. Variants such as "demo-still" have
 * builders of their own, so each is chosen by name alone.
 */
#include "scenes/all_scenes.h"

#include "scenes/demo/ads_demo_scene.h"
#include "scenes/demo/conventions_scene.h"
#include "scenes/demo/demo_scene.h"
#include "scenes/launcher/launcher_scene.h"
#include "scenes/path/path_scene.h"
#include "scenes/tower/tower_scene.h"

namespace tg {

void registerAllScenes(SceneRegistry& registry) {
  registry.add("launcher", buildLauncherScene);
  registry.add("tower", buildTowerScene);
  registry.add("path", buildPathScene);
  registry.add("path-completed", buildPathCompletedScene);
  registry.add("path-skins", buildPathSkinsScene);
  registry.add("demo", buildDemoScene);
  registry.add("demo-still", buildStillDemoScene);
  registry.add("demo-push", buildPushedDemoScene);
  registry.add("conventions", buildConventionsScene);
  registry.add("adsdemo", buildAdsDemoScene);
}

}  // namespace tg
