#pragma once
// Why the store could not take a write just now.
namespace tg {

enum class SaveProblem {
  None,        // written
  Locked,      // another program holds the store's write lock
  DiskFull,    // no space left on the disk (or over the quota)
  Unwritable,  // anything else: permissions, a read-only disk, an input/output error
};

// The cause in a few plain words: "another program is using the save file", "the disk is
// full", "the save file can't be written".
const char* saveProblemCause(SaveProblem problem);

}  // namespace tg
