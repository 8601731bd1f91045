// Settings by name, from text: range-checked, typed, and from the environment.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/sys/settings.h"

namespace tg {
namespace {

// True when every character of text is one of allowed.
bool onlyCharacters(std::string_view text, std::string_view allowed) {
  // Empty text answers false, so an empty key or variable name cannot pass the checks that use
  // this.
  return !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) {
    return allowed.find(c) != std::string_view::npos;
  });
}

TEST(Settings, DefaultsCarryNoRealIdentifiers) {
  const Settings s;
  for (const std::string* id : {&s.primaryAppId, &s.primaryInterstitialId, &s.primaryRewardedId,
                                &s.primaryBannerId}) {
    // Searching backwards from position 0 can match only at the start, so this means "begins
    // with".
    EXPECT_EQ(id->rfind("sandbox-", 0), 0u) << *id;
  }
  EXPECT_EQ(s.mediationAppKey.size(), 8u);
  EXPECT_TRUE(onlyCharacters(s.mediationAppKey, "0123456789abcdef")) << s.mediationAppKey;
  EXPECT_NE(s.primaryInterstitialId, s.primaryRewardedId);
  EXPECT_NE(s.primaryRewardedId, s.primaryBannerId);
}

TEST(Settings, ApplyByNameChecksTypeAndRange) {
  // The whole value has to be used up: "800px", " 800" and "0.02s" are refused although they
  // contain a number, and "8e2" is no integer. Range limits are inclusive, so a fill of 100 passes
  // and 101 does not. "nan" and "inf" parse as floating point but lie in no range. Booleans ignore
  // case, and a setting answers to its own name, not to its environment spelling.
  struct Case {
    const char* name;
    const char* value;
    bool accepted;
  } cases[] = {
      {"windowWidthPixels", "800", true},
      {"windowWidthPixels", "+800", true},
      {"windowWidthPixels", "0", false},
      {"windowWidthPixels", "-540", false},
      {"windowWidthPixels", "800px", false},
      {"windowWidthPixels", "8e2", false},
      {"windowWidthPixels", "99999999999999999999", false},
      {"windowWidthPixels", "", false},
      {"windowWidthPixels", " 800", false},
      {"sandboxFillPercent", "0", true},
      {"sandboxFillPercent", "100", true},
      {"sandboxFillPercent", "101", false},
      {"physicsTickSeconds", "0.01", true},
      {"physicsTickSeconds", "1e-2", true},
      {"physicsTickSeconds", "0", false},
      {"physicsTickSeconds", "nan", false},
      {"physicsTickSeconds", "inf", false},
      {"physicsTickSeconds", "0.02s", false},
      {"sandboxRewardBeforeClose", "false", true},
      {"sandboxRewardBeforeClose", "YES", true},
      {"sandboxRewardBeforeClose", "maybe", false},
      {"storeLinkBase", "https://other.example/d?id=", true},
      {"noSuchSetting", "1", false},
      {"WINDOW_WIDTH_PIXELS", "800", false},
  };
  for (const auto& c : cases) {
    // Each case starts from the defaults, and the untouched second copy shows what a refusal must
    // leave in place.
    Settings s;
    const Settings before;
    std::string error;
    EXPECT_EQ(applySetting(s, c.name, c.value, &error), c.accepted) << c.name << "=" << c.value;
    if (c.accepted) {
      EXPECT_TRUE(error.empty()) << error;
    } else {
      // The error text must contain the name, so that a user who sets several values can tell
      // which one was refused.
      EXPECT_NE(error.find(c.name), std::string::npos) << "the reason names the setting: " << error;
      EXPECT_EQ(s.windowWidthPixels, before.windowWidthPixels) << "a refused value changes nothing";
      EXPECT_EQ(s.physicsTickSeconds, before.physicsTickSeconds);
      EXPECT_EQ(s.sandboxFillPercent, before.sandboxFillPercent);
    }
  }
  // The table above checks the verdicts; this part checks that accepted values land in the right
  // fields.
  Settings s;
  ASSERT_TRUE(applySetting(s, "windowWidthPixels", "800", nullptr));
  ASSERT_TRUE(applySetting(s, "physicsTickSeconds", "0.01", nullptr));
  ASSERT_TRUE(applySetting(s, "sandboxRewardBeforeClose", "off", nullptr));
  ASSERT_TRUE(applySetting(s, "primaryBannerId", "unit/42", nullptr));
  EXPECT_EQ(s.windowWidthPixels, 800);
  EXPECT_DOUBLE_EQ(s.physicsTickSeconds, 0.01);
  EXPECT_FALSE(s.sandboxRewardBeforeClose);
  EXPECT_EQ(s.primaryBannerId, "unit/42");
  EXPECT_FALSE(applySetting(s, "frameRateCap", "x", nullptr)) << "a null error pointer is fine";
}

TEST(Settings, EnvironmentVariablesApplyAndBadOnesAreReported) {
  // The variables are std::strings because envp takes pointers to writable characters. They have
  // to stay alive and unchanged in size while envp points into them.
  std::string v1 = "TEETERGLIDE_WINDOW_WIDTH_PIXELS=720";
  std::string v2 = "TEETERGLIDE_SANDBOX_FILL_PERCENT=150";
  std::string v3 = "TEETERGLIDE_NO_SUCH_THING=1";
  std::string v4 = "HOME=/home/player";
  std::string v5 = "TEETERGLIDE_STORE_LINK_BASE=https://x.example/d?id=";
  std::string v6 = "TEETERGLIDE_PRIMARY_APP_ID=";
  // The closing null pointer marks the end, as in the environment passed to main.
  char* envp[] = {v1.data(), v2.data(), v3.data(), v4.data(), v5.data(), v6.data(), nullptr};
  Settings s;
  auto problems = applyEnvironment(s, envp);
  EXPECT_EQ(s.windowWidthPixels, 720);
  // 150 is out of range, so the fill keeps the 100 of a fresh Settings, and the variables after it
  // are still applied.
  EXPECT_EQ(s.sandboxFillPercent, 100);
  // The value contains an "=" of its own, so name and value must be split at the first one.
  EXPECT_EQ(s.storeLinkBase, "https://x.example/d?id=");
  // Empty text is a valid value for a text setting and replaces the default, unlike for
  // windowWidthPixels, where it is refused.
  EXPECT_EQ(s.primaryAppId, "");
  // One problem for the range and one for the unknown name, in the order of envp. HOME lacks the
  // prefix and is passed over without a report.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("TEETERGLIDE_SANDBOX_FILL_PERCENT"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("TEETERGLIDE_NO_SUCH_THING"), std::string::npos) << problems[1];
  EXPECT_TRUE(applyEnvironment(s, nullptr).empty());
}

TEST(Settings, EveryNameHasAUniqueVariableAndAHelpLine) {
  const std::string help = describeSettings();
  std::set<std::string> variables;
  for (std::string_view name : settingNames()) {
    const std::string variable = environmentVariableFor(name);
    EXPECT_EQ(variable.rfind("TEETERGLIDE_", 0), 0u) << variable;
    EXPECT_TRUE(onlyCharacters(variable, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_")) << variable;
    // Two names that shared a variable could not be set apart from the environment; insert reports
    // the repeat through second.
    EXPECT_TRUE(variables.insert(variable).second) << variable << " twice";
    // Ties the help text to the list of names: a setting missing from it, or shown with another
    // variable, fails here.
    EXPECT_NE(help.find("  " + std::string(name) + " (" + variable + "), default "), std::string::npos)
        << name;
  }
  EXPECT_EQ(environmentVariableFor("primaryAppId"), "TEETERGLIDE_PRIMARY_APP_ID");
  // A numeric setting also shows its limits, and with 64 as the lowest width the value 0 in the
  // table above is out of range.
  EXPECT_NE(help.find("windowWidthPixels (TEETERGLIDE_WINDOW_WIDTH_PIXELS), default 540, 64 to 16384"),
            std::string::npos)
      << help;
  // A lower bound, so new settings can be added without touching this test; it also keeps the loop
  // above from passing on an empty list.
  EXPECT_GE(settingNames().size(), 23u);
}

}  // namespace
}  // namespace tg
