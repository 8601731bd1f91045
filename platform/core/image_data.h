#pragma once
// Pixels made in code (text, gradients, video frames, synthesised pictures): RGBA, 8 bits a
// channel, rows from the top. A picture is shared; `version` tells the renderer to upload
// it again after its pixels changed.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tg {

struct ImageData {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4
  uint64_t version = 1;
  bool clampAndFilter = true;  // clamped addressing with bilinear filtering (the gradient needs both)
  // A picture may be made only when it is first needed (a block design's wood grain, once
  // the design is shown): until then it has no size and `maker` fills it in. Whatever draws
  // pictures asks for made() first; game thread only.
  std::function<void(ImageData&)> maker;

  static std::shared_ptr<ImageData> make(int w, int h) {
    auto d = std::make_shared<ImageData>();
    d->width = w;
    d->height = h;
    d->rgba.assign(size_t(w) * size_t(h) * 4, 0);
    return d;
  }
  // A picture that `make` makes when it is first needed.
  static std::shared_ptr<ImageData> later(std::function<std::shared_ptr<ImageData>()> make) {
    auto d = std::make_shared<ImageData>();
    d->maker = [make = std::move(make)](ImageData& self) {
      if (const std::shared_ptr<ImageData> made = make()) {
        self.width = made->width;
        self.height = made->height;
        self.rgba = std::move(made->rgba);
        self.clampAndFilter = made->clampAndFilter;
      }
    };
    return d;
  }
  // The picture with its pixels, made now if they were left for later.
  ImageData& made() {
    if (maker) {
      const std::function<void(ImageData&)> m = std::move(maker);
      maker = nullptr;
      m(*this);
    }
    return *this;
  }
  void setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  }
};

using Picture = std::shared_ptr<ImageData>;

}  // namespace tg
