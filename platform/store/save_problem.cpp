/*
 * Maps each save problem to a fixed phrase; these are string literals, so the caller must not free
 * the pointer.
 */
#include "platform/store/save_problem.h"

namespace tg {

const char* saveProblemCause(SaveProblem problem) {
  switch (problem) {
    case SaveProblem::None: return "saved";
    case SaveProblem::Locked: return "another program is using the save file";
    case SaveProblem::DiskFull: return "the disk is full";
    case SaveProblem::Unwritable: return "the save file can't be written";
  }
  return "unknown";
}

}  // namespace tg
