// What the program's --help says of the path game: every path view it can open by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/core/scene_registry.h"
#include "scenes/all_scenes.h"

namespace tg {
namespace {

std::string helpText() {
  std::string out;
  if (FILE* p = popen((std::string("'") + TG_BINARY + "' --help 2>/dev/null </dev/null").c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

TEST(PathCommandLine, HelpNamesEveryPathView) {
  const std::string help = helpText();
  // The options end where the settings begin; a setting's text must not count.
  const std::string options = help.substr(0, help.find("Settings:"));
  ASSERT_NE(options.find("--game NAME"), std::string::npos) << help;
  SceneRegistry registry;
  registerAllScenes(registry);
  int pathViews = 0;
  for (const std::string& name : registry.names()) {
    if (name.rfind("path", 0) != 0) continue;
    ++pathViews;
    EXPECT_NE(options.find(" " + name), std::string::npos) << "--help does not name --game " << name;
  }
  EXPECT_GE(pathViews, 3) << "path, path-completed and path-skins";
}

}  // namespace
}  // namespace tg
