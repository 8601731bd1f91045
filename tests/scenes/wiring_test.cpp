// Every scene the program ships sets every link its behaviours need. In play a missing link
// is skipped without a word (`if (Label* l = label.get())`); here each shipped scene is built
// headless, its first frames run, and every behaviour's own list of the links it needs
// (Behaviour::requiredLinks: those its scene sets, those it finds by tag when it starts) is
// checked, naming the object, the behaviour and the link that is missing.
#include <gtest/gtest.h>
#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "path/controls.h"
#include "path/path_tags.h"
#include "platform/core/scene.h"
#include "tests/scenes/shipped_scene.h"
#include "tower/game_controller.h"
#include "tower/tower_tags.h"

namespace tg {
namespace {

constexpr int kFirstFrames = 3;

// The behaviour's class, as the code names it.
std::string className(const Behaviour& b) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(b).name(), nullptr, nullptr, &status);
  std::string name = status == 0 ? demangled : typeid(b).name();
  std::free(demangled);
  for (const std::string prefix : {"tg::", "(anonymous namespace)::"})
    for (size_t at; (at = name.find(prefix)) != std::string::npos;) name.erase(at, prefix.size());
  return name;
}

struct Wiring {
  std::vector<std::string> missing;  // "object (behaviour): link"
  int behaviours = 0;
  int linksChecked = 0;
};

Wiring wiringOf(const Scene& scene) {
  Wiring w;
  for (const GameObject* o : scene.objects())
    for (const auto& c : o->components()) {
      const auto* b = dynamic_cast<const Behaviour*>(c.get());
      if (!b) continue;
      ++w.behaviours;
      RequiredLinks links(b->hasStarted());
      b->requiredLinks(links);
      w.linksChecked += links.checked();
      for (const std::string& link : links.missing())
        w.missing.push_back(o->name() + " (" + className(*b) + "): " + link);
    }
  return w;
}

std::vector<std::string> shippedSceneNames() {
  SceneRegistry registry;
  registerAllScenes(registry);
  return registry.names();
}

class ShippedSceneWiring : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedSceneWiring, EveryLinkItsBehavioursNeedIsSet) {
  ShippedScene run;
  run.load(GetParam());
  ASSERT_TRUE(run.scene);
  run.loop->runFrames(kFirstFrames);
  const Wiring w = wiringOf(*run.scene);
  EXPECT_EQ(w.missing, std::vector<std::string>{});
  if (w.behaviours > 0) {
    EXPECT_GT(w.linksChecked, 0) << "its behaviours name the links they need";
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShippedSceneWiring, ::testing::ValuesIn(shippedSceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                           std::string name = p.param;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

// The check itself: a link a scene forgot is named, whether the scene sets it or the
// behaviour finds it by tag when it starts.
struct ForgottenLink {
  const char* name;
  const char* scene;
  std::function<void(Scene&)> forget;  // before the first frame
  const char* missing;
};
void PrintTo(const ForgottenLink& f, std::ostream* out) { *out << f.name; }

class AForgottenLink : public ::testing::TestWithParam<ForgottenLink> {};

TEST_P(AForgottenLink, IsNamed) {
  ShippedScene run;
  run.load(GetParam().scene);
  ASSERT_TRUE(run.scene);
  GetParam().forget(*run.scene);
  run.loop->runFrames(kFirstFrames);
  EXPECT_EQ(wiringOf(*run.scene).missing, std::vector<std::string>{GetParam().missing});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AForgottenLink,
    ::testing::Values(
        ForgottenLink{"SetByTheScene", "tower",
                      [](Scene& s) { s.findByTag(tags::kGameController)->get<gameController>()->unstableAdvice = {}; },
                      "GameController (gameController): unstableAdvice"},
        ForgottenLink{"FoundByTagAtStart", "path",
                      [](Scene& s) {
                        // The ball's controls find the level's generator by its tag.
                        s.findByTag(tags::kMapGenerator)->setTag("");
                      },
                      "Player controller (controls): mg"}),
    [](const ::testing::TestParamInfo<ForgottenLink>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tg
