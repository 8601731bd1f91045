/*
 * Gets a still of each game by running the program headless in a child process that writes a PNG
 * into a temporary folder. A request files a job under the game's name; each later get polls that
 * job without waiting, and reads the PNG once the run has ended. The view behaviour drives both,
 * requesting on its first frame and asking every frame until a picture comes, then fading it in.
 * Jobs stay in one process-wide map, which serves as the cache.
 */
#include "game_pictures.h"

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>

#include "core/game_object.h"
#include "core/game_time.h"
#include "sys/child_process.h"
#include "ui/ui_elements.h"
#include "window/png_reader.h"

namespace tg {

namespace {

struct Job {
  std::unique_ptr<ChildProcess> run;
  std::string folder;
  Picture picture;
  // Set once there is nothing left to poll; a null picture then means the still failed.
  bool finished = false;

  ~Job() {
    run.reset();  // ends a run still going before its folder goes
    if (!folder.empty()) {
      // The error_code overload reports a failed removal without a filesystem exception, which
      // must not leave a destructor.
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    }
  }
};

struct State {
  std::string program;
  std::map<std::string, std::unique_ptr<Job>> jobs;
};

State& state() {
  static State s;
  return s;
}

std::string makeFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "teeterglide-still-XXXXXX").string();
  // mkdtemp writes the folder's real name over the X's, so it needs a writable string. An empty
  // result tells the caller that no folder was made.
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

void GamePictures::setProgram(std::string path) { state().program = std::move(path); }

void GamePictures::request(const std::string& game, int widthPixels, int heightPixels) {
  State& s = state();
  // A known game is skipped whatever size is asked for. Failed jobs stay in the map too, so they
  // are not tried again until reset.
  if (s.program.empty() || s.jobs.count(game)) return;
  auto job = std::make_unique<Job>();
  job->folder = makeFolder();
  if (job->folder.empty()) {
    job->finished = true;
  } else {
    // Enough frames for a game to build its level and for the camera to settle on it.
    const std::vector<std::string> argv{s.program, "--headless", "--game", game, "--frames", "90", "--seed", "1",
                                        "--data-dir", job->folder + "/data",
                                        "--set", "headlessWidthPixels=" + std::to_string(widthPixels),
                                        "--set", "headlessHeightPixels=" + std::to_string(heightPixels),
                                        "--still", job->folder + "/still.png"};
    job->run = ChildProcess::start(argv, nullptr);
    if (!job->run) job->finished = true;
  }
  s.jobs.emplace(game, std::move(job));
}

Picture GamePictures::get(const std::string& game) {
  auto it = state().jobs.find(game);
  if (it == state().jobs.end()) return nullptr;
  Job& job = *it->second;
  if (!job.finished && job.run) {
    const std::optional<int> code = job.run->poll();
    if (!code) return nullptr;
    job.finished = true;
    // The file must be read before the folder is removed below. A non-zero exit code leaves the
    // picture null.
    if (*code == 0) job.picture = readPng(job.folder + "/still.png", nullptr);
    std::error_code ec;
    std::filesystem::remove_all(job.folder, ec);
    // An empty name tells the destructor that the folder has been dealt with.
    job.folder.clear();
  }
  return job.picture;
}

void GamePictures::reset() { state().jobs.clear(); }

void GamePictureView::onFirstFrame() { GamePictures::request(game, widthPixels, heightPixels); }

void GamePictureView::onFrame() {
  Image* image = target.get();
  if (!image) return;
  if (!shown_) {
    Picture picture = GamePictures::get(game);
    if (!picture) return;
    image->setPicture(std::move(picture));
    // Starts fully transparent, so the fade below begins from nothing.
    image->setColor(Color{1, 1, 1, 0});
    shown_ = true;
  }
  if (alpha_ >= 1) return;
  // With 0.35 seconds, a frame of 0.035 adds a tenth. The cap at 1 lets the check above end the
  // work, and a fade time of zero or less shows the picture at once.
  alpha_ = fadeSeconds > 0 ? std::min(1.0f, alpha_ + float(time().realFrameSeconds) / fadeSeconds) : 1.0f;
  image->setAlpha(alpha_);
}

void GamePictureView::remapReferences(const CopyMap& map) {
  const ObjectRef to = map.remap(target.object());
  // If the map gives back the same object, the existing Ref is kept.
  if (to == target.object()) return;
  GameObject* o = to.get();
  target = Ref<Image>(o ? o->get<Image>() : nullptr);
}

}  // namespace tg
