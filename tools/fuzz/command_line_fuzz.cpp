// fuzz-links: platform
// fuzz-sources: app/app_options.cpp
// Arguments and TEETERGLIDE_* variables come from whoever starts the program.
// Parsing must never crash and must either succeed or say what was wrong in a
// short message free of control characters, and every value it accepts must
// be one the setting allows.
//
// The input is split at zero bytes: the words before the first empty word are
// the arguments, the rest are environment entries (a prefix is added to the
// ones that lack it, so most of them reach the settings).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "platform/sys/settings.h"

namespace {

[[noreturn]] void fault(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "command line fault: %s %s\n", what, detail.c_str());
  std::abort();
}

void checkRanges(const tg::Settings& s) {
  auto within = [](double value, double low, double high, const char* name) {
    if (!(value >= low && value <= high)) fault("a setting outside its range:", name);
  };
  within(s.sandboxLoadDelaySeconds, 0, 600, "sandboxLoadDelaySeconds");
  within(s.sandboxFillPercent, 0, 100, "sandboxFillPercent");
  within(s.windowWidthPixels, 64, 16384, "windowWidthPixels");
  within(s.windowHeightPixels, 64, 16384, "windowHeightPixels");
  within(s.headlessWidthPixels, 16, 16384, "headlessWidthPixels");
  within(s.headlessHeightPixels, 16, 16384, "headlessHeightPixels");
  within(s.physicsTickSeconds, 0.001, 0.1, "physicsTickSeconds");
  within(s.physicsSubSteps, 1, 64, "physicsSubSteps");
  within(s.solverIterations, 1, 1000, "solverIterations");
  within(s.maxFrameSeconds, 0.001, 1, "maxFrameSeconds");
  within(s.frameRateCap, 1, 1000, "frameRateCap");
  within(s.blockRestitution, 0, 1, "blockRestitution");
}

// Messages go to a terminal: short, and no control character (escape sequences) in them.
void checkMessage(const std::string& message, const char* where) {
  if (message.empty()) fault("a refusal without a reason:", where);
  if (message.size() > 600) fault("a message of", std::to_string(message.size()) + " bytes (" + where + ")");
  for (unsigned char c : message) {
    if (c < 0x20 || c == 0x7f) fault("a control character in a message:", where);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.emplace_back();
    } else {
      words.back() += static_cast<char>(data[i]);
    }
  }
  std::vector<std::string> args{"teeterglide"};
  std::vector<std::string> environment;
  bool inEnvironment = false;
  for (const std::string& word : words) {
    if (word.empty() && !inEnvironment) {
      inEnvironment = true;
    } else if (inEnvironment) {
      environment.push_back(word.rfind("TEETERGLIDE_", 0) == 0 ? word : "TEETERGLIDE_" + word);
    } else {
      args.push_back(word);
    }
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::string error;
  auto options = tg::parseAppOptions(static_cast<int>(args.size()), argv.data(), error);
  if (!options) {
    checkMessage(error, "command line");
    return 0;
  }
  if (options->frames < -1) fault("a negative frame count was accepted");
  if (options->matches < 1 || options->levels < 1 || (options->floors && *options->floors < 1)) {
    fault("a count below 1 was accepted");
  }
  if (options->mode != "classic" && options->mode != "boom") fault("an unknown mode was accepted");

  tg::Settings settings;
  for (const std::string& problem : tg::applyEnvironment(settings, envp.data())) {
    checkMessage(problem, "environment");
  }
  checkRanges(settings);
  for (const auto& [name, value] : options->settings) {
    std::string why;
    if (!tg::applySetting(settings, name, value, &why)) checkMessage(why, "--set");
  }
  checkRanges(settings);
  return 0;
}
