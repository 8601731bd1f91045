#pragma once

#include <filesystem>
#include <string>

namespace tg {

// $XDG_DATA_HOME/teeterglide, else ~/.local/share/teeterglide.
std::filesystem::path defaultDataDirectory();

// Creates the directory (and missing parents) with mode 0700 and checks that
// we may create files in it. On failure returns false with a readable reason.
bool prepareDataDirectory(const std::filesystem::path& directory, std::string* error);

}  // namespace tg
