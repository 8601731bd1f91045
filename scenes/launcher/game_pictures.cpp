/*
 * Gets a still of each game in one of two ways: through a drawer object advanced step by step, or
 * through a headless child process that writes a PNG. A request files one job per game, and get
 * moves that job on and returns its picture once there is one. With a zoom above 1 the still is
 * drawn larger than asked and then cut down around a focus point. The view behaviour requests on
 * its first frame and asks each frame until the picture comes. Finished jobs stay in a
 * process-wide map, so a view made later can show its picture at once.
 */
#include "scenes/launcher/game_pictures.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/sys/child_process.h"
#include "platform/ui/ui_elements.h"
#include "platform/window/png_reader.h"

namespace tg {

namespace {

// One game's still. A request fills either the run with its folder or the drawing, not both; if
// neither could be started, the job is marked finished with a null picture.
struct Job {
  std::unique_ptr<ChildProcess> run;
  std::unique_ptr<StillDrawing> drawing;
  std::string folder;
  Picture picture;
  bool finished = false;
  // The size after cutting, not the larger size drawn when there is a zoom.
  int width = 0, height = 0;  // of the picture
  Vec2 focus{0.5f, 0.5f};

  ~Job() {
    run.reset();  // ends a run still going before its folder goes
    if (!folder.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    }
  }
};

struct State {
  std::string program;
  // When set, it is used instead of the program.
  StillDrawer drawer;
  std::map<std::string, std::unique_ptr<Job>> jobs;
};

State& state() {
  static State s;
  return s;
}

// The `width` x `height` part of `whole` around `focus`, kept inside it.
Picture cut(const Picture& whole, int width, int height, Vec2 focus) {
  // A null picture passes through, so a failed read stays null, and one already of the right size
  // is handed back as it is.
  if (!whole || (whole->width == width && whole->height == height)) return whole;
  // Shrinking the part to fit keeps the upper bounds of the clamps below from going negative.
  width = std::min(width, whole->width);
  height = std::min(height, whole->height);
  // For a part 420 wide from a picture 840 wide, focus 0.5 gives 420 - 210 = 210. Focus 0 would
  // give -210 and is held at 0; focus 1 would give 630 and is held at 420.
  const int left = std::clamp(int(focus.x * float(whole->width)) - width / 2, 0, whole->width - width);
  const int top = std::clamp(int(focus.y * float(whole->height)) - height / 2, 0, whole->height - height);
  Picture part = ImageData::make(width, height);
  // Copies row by row, at four bytes a pixel, because the rows of the two pictures differ in
  // length.
  for (int y = 0; y < height; ++y)
    std::copy_n(&whole->rgba[(size_t(top + y) * size_t(whole->width) + size_t(left)) * 4], size_t(width) * 4,
                &part->rgba[size_t(y) * size_t(width) * 4]);
  return part;
}

std::string makeFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "teeterglide-still-XXXXXX").string();
  // The X's are replaced in place by mkdtemp, hence the writable string; empty means that no
  // folder could be made.
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

void GamePictures::setProgram(std::string path) { state().program = std::move(path); }

void GamePictures::setDrawer(StillDrawer drawer) { state().drawer = std::move(drawer); }

void GamePictures::request(const std::string& game, int widthPixels, int heightPixels, float zoom, Vec2 focus) {
  State& s = state();
  // A game already in the map is skipped, even if its job failed or the size, zoom or focus now
  // differ.
  if ((s.program.empty() && !s.drawer) || s.jobs.count(game)) return;
  auto job = std::make_unique<Job>();
  job->width = widthPixels;
  job->height = heightPixels;
  job->focus = focus;
  // Below 1 the drawing would be smaller than the picture asked for. At zoom 2, a 420 x 560
  // picture is drawn at 840 x 1120 and a quarter of its area is kept.
  zoom = std::clamp(zoom, 1.0f, 4.0f);
  if (s.drawer) {
    job->drawing = s.drawer(game, int(float(widthPixels) * zoom), int(float(heightPixels) * zoom));
    // The finished job is still stored, so the drawer is not asked again for this game until
    // reset.
    if (!job->drawing) job->finished = true;
    s.jobs.emplace(game, std::move(job));
    return;
  }
  job->folder = makeFolder();
  if (job->folder.empty()) {
    job->finished = true;
  } else {
    // Enough frames for a game to build its level and for the camera to settle on it.
    const std::vector<std::string> argv{s.program, "--headless", "--game", game, "--frames", "90", "--seed", "1",
                                        "--data-dir", job->folder + "/data",
                                        "--set", "headlessWidthPixels=" + std::to_string(int(float(widthPixels) * zoom)),
                                        "--set", "headlessHeightPixels=" + std::to_string(int(float(heightPixels) * zoom)),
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
  if (!job.finished && job.drawing) {
    // Each call takes the drawing one step further, so it makes progress only while someone keeps
    // asking for the picture.
    if (!job.drawing->advance()) return nullptr;
    job.finished = true;
    job.picture = cut(job.drawing->picture(), job.width, job.height, job.focus);
    // The cut picture is all that is needed from here on, so the drawing is released.
    job.drawing.reset();
  }
  if (!job.finished && job.run) {
    const std::optional<int> code = job.run->poll();
    if (!code) return nullptr;
    job.finished = true;
    // The file is read before its folder is removed; after a non-zero exit code the picture stays
    // null.
    if (*code == 0) job.picture = cut(readPng(job.folder + "/still.png", nullptr), job.width, job.height, job.focus);
    std::error_code ec;
    std::filesystem::remove_all(job.folder, ec);
    job.folder.clear();
  }
  return job.picture;
}

// Destroying the jobs ends their runs and removes their folders.
void GamePictures::reset() { state().jobs.clear(); }

void GamePictureView::onFirstFrame() {
  GamePictures::request(game, widthPixels, heightPixels, zoom, focus);
  // Drawn already (the launcher opened again): shown at once, before the first frame is drawn,
  // rather than faded in over frames that a loaded machine makes long.
  if (Image* image = target.get())
    if (Picture picture = GamePictures::get(game)) {
      image->setPicture(std::move(picture));
      image->setColor(Color{1, 1, 1, 1});
      // These two values make onFrame return early, so the picture is not set again or faded.
      shown_ = true;
      alpha_ = 1;
    }
}

void GamePictureView::onFrame() {
  Image* image = target.get();
  if (!image) return;
  if (!shown_) {
    Picture picture = GamePictures::get(game);
    if (!picture) return;
    image->setPicture(std::move(picture));
    // Alpha 0 is where the fade starts; the same call already adds the first step.
    image->setColor(Color{1, 1, 1, 0});
    shown_ = true;
  }
  if (alpha_ >= 1) return;
  // A frame of 0.1 seconds in a fade of 0.4 adds a quarter, so four such frames complete it. The
  // cap at 1 stops further updates.
  alpha_ = fadeSeconds > 0 ? std::min(1.0f, alpha_ + float(time().realFrameSeconds) / fadeSeconds) : 1.0f;
  image->setAlpha(alpha_);
}

void GamePictureView::remapReferences(const CopyMap& map) {
  const ObjectRef to = map.remap(target.object());
  if (to == target.object()) return;
  GameObject* o = to.get();
  // The Ref is to a component, so the Image is looked up anew on the mapped object; without one
  // the target becomes null and onFrame does nothing.
  target = Ref<Image>(o ? o->get<Image>() : nullptr);
}

}  // namespace tg
