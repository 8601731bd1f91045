#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tg {

// Everything that varies per run without a rebuild. Built-in defaults, then
// TEETERGLIDE_<NAME> environment variables, then command-line options. There is
// no settings file, and settings never go into the preference store.
struct Settings {
  // Primary ad service (sandbox placeholders until real identifiers are set).
  std::string primaryAppId = "sandbox-app-0000000000000000~0000000000";
  std::string primaryInterstitialId = "sandbox-unit-0000000000000000/0000000001";
  std::string primaryRewardedId = "sandbox-unit-0000000000000000/0000000002";
  std::string primaryBannerId = "sandbox-unit-0000000000000000/0000000003";
  // Mediation ad service.
  std::string mediationAppKey = "0000000a";
  // The sandbox ad network that stands in for the real ones.
  double sandboxLoadDelaySeconds = 1.5;
  int sandboxFillPercent = 100;
  bool sandboxRewardBeforeClose = true;
  double sandboxInterstitialCloseAfterSeconds = 2.0;
  double sandboxRewardedSeconds = 5.0;
  // App store details page; the package name is appended as the value of "id".
  std::string storeLinkBase = "https://store.example/apps/details?id=";
  // Window and rendering.
  int windowWidthPixels = 540;
  int windowHeightPixels = 960;
  int headlessWidthPixels = 1080;
  int headlessHeightPixels = 1920;
  int shadowMapSizePixels = 2048;
  int antiAliasingSamples = 4;  // 0 or 1: off
  bool softShadows = true;
  bool distanceFog = true;
  bool edgeBevels = true;
  bool roundParticles = true;
  // Physics.
  double physicsTickSeconds = 0.02;
  int physicsSubSteps = 4;
  int physicsHandSubSteps = 2;
  int solverIterations = 16;
  double blockFriction = 0.8;
  double blockRestitution = 0.0;
  // Frame loop.
  double maxFrameSeconds = 0.1;
  int frameRateCap = 60;
  // Sound: the sound libraries' own messages (no sound card, no sound server) on standard error.
  bool soundLibraryMessages = false;
  // Physics tuning (platform/physics/physics_settings.h says what each does).
  double physicsSubStepAboveSpeed = 0;
  double physicsCollisionMarginUnits = 0.02;
  double physicsTouchingDistanceUnits = 0.01;
  double physicsKeepTouchingDistanceUnits = 0.02;
  double physicsDefaultFriction = 0.6;
  double physicsLinearDampingPerSecond = 0.2;
  double physicsAngularDampingPerSecond = 0.2;
  double physicsSleepLinearSpeed = 0.08;
  double physicsSleepAngularSpeedRadians = 0.1;
  double physicsSleepAfterSeconds = 0.5;
  double physicsHandMaxSpeed = 12;
};

// Sets the field called name (as written above) from text. Numbers must be
// whole and in range; booleans are true/false, yes/no, on/off or 1/0. On
// failure the field is unchanged and *error (when given) says why.
bool applySetting(Settings& settings, std::string_view name, std::string_view value,
                  std::string* error);

// Applies every TEETERGLIDE_<UPPER_SNAKE_NAME>=value in envp (null-terminated,
// like environ). Returns one message per variable that was refused or that
// names no setting; the others are applied regardless.
std::vector<std::string> applyEnvironment(Settings& settings, char** envp);

// "primaryAppId" -> "TEETERGLIDE_PRIMARY_APP_ID".
std::string environmentVariableFor(std::string_view name);

// Every setting with its default, range and meaning, one per line, for --help.
std::string describeSettings();

// The names of all settings, in table order.
std::vector<std::string_view> settingNames();

}  // namespace tg
