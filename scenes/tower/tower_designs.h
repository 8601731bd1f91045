#pragma once
// The tower's block designs: per design three face materials (top and bottom, long sides,
// ends) and a preview picture, all made in code. Design 0 is plain wood.
#include <string>
#include <vector>

#include "platform/core/image_data.h"
#include "platform/render/material.h"

namespace tg {

struct BlockDesign {
  std::string name;
  MaterialPtr faces[3];  // face pairs F1, F2, F3
  Picture preview;
};

// New materials every call (a scene may recolour nothing of them, but keeps its own); the
// pictures behind them are made once per process, each when it is first shown.
std::vector<BlockDesign> makeBlockDesigns();

}  // namespace tg
