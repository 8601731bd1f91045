/*
 * Turns text into typed fields of Settings, driven by one table that pairs each name with a
 * pointer to its member, its bounds and a description. applyEnvironment maps a variable to a table
 * entry and hands the value to applySetting, which visits the entry's member pointer, so the
 * field's type picks the parsing. A refused value comes back as a message and leaves the field as
 * it was. The help text and the list of names walk the same table, so a new entry reaches them
 * too.
 */
#include "platform/sys/settings.h"

#include <cmath>
#include <cstdio>
#include <variant>

#include "platform/core/message_text.h"
#include "platform/sys/number_text.h"

namespace tg {

namespace {

using Member = std::variant<std::string Settings::*, bool Settings::*, int Settings::*,
                            double Settings::*>;

// The type of the member pointer decides how the value is parsed and how its default is printed;
// no separate type tag has to be kept in step.
struct SettingEntry {
  std::string_view name;
  Member member;
  double minimum;  // numbers only
  double maximum;
  std::string_view meaning;
};

// A filler for strings and booleans, whose bounds are never read. It does not lift the limit of a
// number: an int or double entry with 0 for both bounds would accept nothing but 0.
constexpr double kNoLimit = 0;

// The order here is the order of the help text and of settingNames. Bounds of int entries must
// themselves fit in an int, because the range check is all that guards the narrowing cast in
// Applier.
const SettingEntry kTable[] = {
    {"primaryAppId", &Settings::primaryAppId, kNoLimit, kNoLimit, "primary ad service app id"},
    {"primaryInterstitialId", &Settings::primaryInterstitialId, kNoLimit, kNoLimit,
     "primary ad service interstitial unit"},
    {"primaryRewardedId", &Settings::primaryRewardedId, kNoLimit, kNoLimit,
     "primary ad service rewarded-video unit"},
    {"primaryBannerId", &Settings::primaryBannerId, kNoLimit, kNoLimit,
     "primary ad service banner unit"},
    {"mediationAppKey", &Settings::mediationAppKey, kNoLimit, kNoLimit,
     "mediation ad service app key"},
    {"sandboxLoadDelaySeconds", &Settings::sandboxLoadDelaySeconds, 0, 600,
     "how long a sandbox ad takes to load"},
    {"sandboxFillPercent", &Settings::sandboxFillPercent, 0, 100,
     "share of sandbox ad requests that get an ad"},
    {"sandboxRewardBeforeClose", &Settings::sandboxRewardBeforeClose, kNoLimit, kNoLimit,
     "sandbox rewarded video grants its reward before it reports closing"},
    {"sandboxInterstitialCloseAfterSeconds", &Settings::sandboxInterstitialCloseAfterSeconds, 0,
     600, "how long a shown sandbox interstitial stays up before it can be closed"},
    {"sandboxRewardedSeconds", &Settings::sandboxRewardedSeconds, 0, 600,
     "length of a sandbox rewarded video"},
    {"storeLinkBase", &Settings::storeLinkBase, kNoLimit, kNoLimit,
     "app store details link; the package name is added as id"},
    {"windowWidthPixels", &Settings::windowWidthPixels, 64, 16384, "window width"},
    {"windowHeightPixels", &Settings::windowHeightPixels, 64, 16384, "window height"},
    {"headlessWidthPixels", &Settings::headlessWidthPixels, 16, 16384,
     "screen width when running without a window"},
    {"headlessHeightPixels", &Settings::headlessHeightPixels, 16, 16384,
     "screen height when running without a window"},
    {"shadowMapSizePixels", &Settings::shadowMapSizePixels, 256, 16384,
     "side of the square shadow map"},
    {"antiAliasingSamples", &Settings::antiAliasingSamples, 0, 16,
     "multisample anti-aliasing samples a pixel (fewer where the driver offers fewer; 0 or 1: off)"},
    {"softShadows", &Settings::softShadows, kNoLimit, kNoLimit, "shadow edges filtered soft (off: one filtered tap)"},
    {"distanceFog", &Settings::distanceFog, kNoLimit, kNoLimit, "distant ground fades into the sky where a scene asks"},
    {"edgeBevels", &Settings::edgeBevels, kNoLimit, kNoLimit, "box edges rounded in the light, with a seam"},
    {"roundParticles", &Settings::roundParticles, kNoLimit, kNoLimit, "particles as soft discs (off: squares)"},
    {"physicsTickSeconds", &Settings::physicsTickSeconds, 0.001, 0.1,
     "game time between physics steps"},
    {"physicsSubSteps", &Settings::physicsSubSteps, 1, 64,
     "world steps per physics tick while bodies settle or move fast"},
    {"physicsHandSubSteps", &Settings::physicsHandSubSteps, 1, 64,
     "world steps per physics tick while a held body moves"},
    {"solverIterations", &Settings::solverIterations, 1, 1000, "contact solver iterations"},
    {"blockFriction", &Settings::blockFriction, 0, 10, "friction coefficient of tower blocks"},
    {"blockRestitution", &Settings::blockRestitution, 0, 1, "bounciness of tower blocks"},
    {"maxFrameSeconds", &Settings::maxFrameSeconds, 0.001, 1,
     "longest frame the game simulates at once"},
    {"frameRateCap", &Settings::frameRateCap, 1, 1000, "frames per second at most"},
    {"soundLibraryMessages", &Settings::soundLibraryMessages, kNoLimit, kNoLimit,
     "let the sound libraries print their messages (such as a missing sound card)"},
    {"physicsSubStepAboveSpeed", &Settings::physicsSubStepAboveSpeed, 0, 100,
     "body speed (units per second) from which physics takes sub-steps; 0: whenever a body is awake"},
    {"physicsCollisionMarginUnits", &Settings::physicsCollisionMarginUnits, 0, 0.5,
     "rounding of box corners inside the box"},
    {"physicsTouchingDistanceUnits", &Settings::physicsTouchingDistanceUnits, -0.5, 0.5,
     "distance below which two colliders begin touching"},
    {"physicsKeepTouchingDistanceUnits", &Settings::physicsKeepTouchingDistanceUnits, -0.5, 0.5,
     "distance beyond which a touching pair ends its contact"},
    {"physicsDefaultFriction", &Settings::physicsDefaultFriction, 0, 10,
     "friction of colliders that set none"},
    {"physicsLinearDampingPerSecond", &Settings::physicsLinearDampingPerSecond, 0, 1,
     "share of a body's speed lost per second"},
    {"physicsAngularDampingPerSecond", &Settings::physicsAngularDampingPerSecond, 0, 1,
     "share of a body's spin lost per second"},
    {"physicsSleepLinearSpeed", &Settings::physicsSleepLinearSpeed, 0, 10,
     "speed below which a body may fall asleep"},
    {"physicsSleepAngularSpeedRadians", &Settings::physicsSleepAngularSpeedRadians, 0, 10,
     "spin below which a body may fall asleep"},
    {"physicsSleepAfterSeconds", &Settings::physicsSleepAfterSeconds, 0, 60,
     "game seconds at rest before touching bodies fall asleep"},
    {"physicsHandMaxSpeed", &Settings::physicsHandMaxSpeed, 0.1, 100,
     "fastest a held body follows its target, units per game second"},
};

// Matches the exact spelling, case included. The result points into the static table, so it stays
// valid for the whole run; null means no such name.
const SettingEntry* find(std::string_view name) {
  for (const auto& entry : kTable) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Changes ASCII letters only, so the outcome does not depend on the locale.
std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// %g keeps six significant digits and drops trailing zeros: 0.001 prints as 0.001 and 16384
// without a point. A bound or default with more digits would be shown rounded.
std::string numberText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Always returns false, so a caller can report and leave in one return statement, whether or not
// it was given a place for the message.
bool fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Succeeds only if the number uses up the whole text: "12px" stops at the p and is refused, and so
// are an empty text and a lone plus sign. By then *out may already hold the 12, which is why
// callers parse into a local variable and store it only after every check.
template <typename Number>
bool parseNumber(std::string_view text, Number* out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;  // from_chars takes no plus sign
  auto [stop, code] = fromChars(begin, end, *out);
  return code == std::errc() && stop == end && begin != end;
}

// The visitor behind applySetting: std::visit calls the overload that fits the entry's member
// pointer. It holds only references and a view, so it must not outlive that call.
struct Applier {
  Settings& settings;
  const SettingEntry& entry;
  std::string_view value;
  std::string* error;

  // Any text is accepted as it stands, the empty one included, so this overload cannot fail.
  bool operator()(std::string Settings::*member) const {
    settings.*member = std::string(value);
    return true;
  }
  bool operator()(bool Settings::*member) const {
    std::string word = lowered(value);
    if (word == "1" || word == "true" || word == "yes" || word == "on") {
      settings.*member = true;
    } else if (word == "0" || word == "false" || word == "no" || word == "off") {
      settings.*member = false;
    } else {
      return fail(error, std::string(entry.name) + ": expected true or false, got " + quotedForMessage(value));
    }
    return true;
  }
  bool operator()(int Settings::*member) const {
    // Parsed wider than the field, so that 3000000000 for windowWidthPixels still parses and is
    // reported as outside 64 to 16384, not as something that is no whole number. "1.5" stops at
    // the point and fails in parseNumber.
    long long number = 0;
    if (!parseNumber(value, &number)) {
      return fail(error, std::string(entry.name) + ": expected a whole number, got " + quotedForMessage(value));
    }
    if (number < entry.minimum || number > entry.maximum) return outOfRange();
    settings.*member = static_cast<int>(number);
    return true;
  }
  bool operator()(double Settings::*member) const {
    double number = 0;
    // from_chars also reads "inf" and "nan". A NaN compares false with both bounds and would slip
    // through the range check below, so it has to be stopped here.
    if (!parseNumber(value, &number) || !std::isfinite(number)) {
      return fail(error, std::string(entry.name) + ": expected a number, got " + quotedForMessage(value));
    }
    if (number < entry.minimum || number > entry.maximum) return outOfRange();
    settings.*member = number;
    return true;
  }
  bool outOfRange() const {
    return fail(error, std::string(entry.name) + ": " + quotedForMessage(value) +
                           " is outside " + numberText(entry.minimum) + " to " +
                           numberText(entry.maximum));
  }
};

struct DefaultText {
  const Settings& settings;
  std::string operator()(std::string Settings::*member) const {
    return "\"" + settings.*member + "\"";
  }
  std::string operator()(bool Settings::*member) const {
    return settings.*member ? "true" : "false";
  }
  std::string operator()(int Settings::*member) const { return std::to_string(settings.*member); }
  std::string operator()(double Settings::*member) const { return numberText(settings.*member); }
};

}  // namespace

bool applySetting(Settings& settings, std::string_view name, std::string_view value,
                  std::string* error) {
  const SettingEntry* entry = find(name);
  if (!entry) return fail(error, "no setting named " + quotedForMessage(name));
  return std::visit(Applier{settings, *entry, value, error}, entry->member);
}

// Each capital gets its own underscore, so a run of capitals is split: a name like "appURL" would
// become APP_U_R_L after the prefix. Digits pass through unchanged.
std::string environmentVariableFor(std::string_view name) {
  std::string variable = "TEETERGLIDE_";
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') {
      variable += '_';
      variable += c;
    } else if (c >= 'a' && c <= 'z') {
      variable += static_cast<char>(c - 'a' + 'A');
    } else {
      variable += c;
    }
  }
  return variable;
}

std::vector<std::string> applyEnvironment(Settings& settings, char** envp) {
  constexpr std::string_view kPrefix = "TEETERGLIDE_";
  std::vector<std::string> problems;
  if (!envp) return problems;
  // Entries are applied in list order, so if a variable appears twice the last valid value stays.
  for (char** item = envp; *item; ++item) {
    std::string_view assignment(*item);
    if (assignment.substr(0, kPrefix.size()) != kPrefix) continue;
    // Splits at the first equals sign, so a value may contain more of them, as the default of
    // storeLinkBase does at its end.
    std::size_t equals = assignment.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view variable = assignment.substr(0, equals);
    std::string_view value = assignment.substr(equals + 1);
    const SettingEntry* entry = nullptr;
    // Table names are converted to the variable's spelling, not the other way round, so
    // environmentVariableFor remains the one place that defines the mapping.
    for (const auto& candidate : kTable) {
      if (environmentVariableFor(candidate.name) == variable) entry = &candidate;
    }
    if (!entry) {
      problems.push_back(messageExcerpt(variable) + ": no such setting");
      continue;
    }
    std::string error;
    // The entry's own name is passed on, since applySetting knows only that spelling. A refusal is
    // noted and the loop goes on with the next variable.
    if (!applySetting(settings, entry->name, value, &error)) {
      problems.push_back(std::string(variable) + ": " + error);
    }
  }
  return problems;
}

std::string describeSettings() {
  // Freshly built, so the help shows the built-in defaults even after the environment has been
  // applied to another Settings.
  const Settings defaults;
  std::string text;
  for (const auto& entry : kTable) {
    text += "  " + std::string(entry.name) + " (" + environmentVariableFor(entry.name) +
            "), default " + std::visit(DefaultText{defaults}, entry.member);
    // Strings and booleans carry only filler bounds, which would otherwise print as "0 to 0".
    bool numeric = std::holds_alternative<int Settings::*>(entry.member) ||
                   std::holds_alternative<double Settings::*>(entry.member);
    if (numeric) {
      text += ", " + numberText(entry.minimum) + " to " + numberText(entry.maximum);
    }
    text += ": " + std::string(entry.meaning) + "\n";
  }
  return text;
}

// The views refer to the string literals in the table, so they stay valid after the vector is
// gone.
std::vector<std::string_view> settingNames() {
  std::vector<std::string_view> names;
  for (const auto& entry : kTable) names.push_back(entry.name);
  return names;
}

}  // namespace tg
