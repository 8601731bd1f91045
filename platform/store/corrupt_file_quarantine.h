#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace tg {

// Moves a damaged store and its -wal and -shm companions aside to
// <name>.corrupt-<UTC timestamp>[-<n>] (companions keep their suffix after
// it), so the player's data can still be looked at later. Nothing is deleted.
// Returns the new path of the main file, or an empty path with a reason.
// The first name <file>.<label>-<UTC timestamp>[-<n>] that is free, with the companions' names
// after it free too.
std::filesystem::path freeAsideName(const std::filesystem::path& file, const char* label,
                                    std::chrono::system_clock::time_point nowUtc);

std::filesystem::path moveCorruptStoreAside(const std::filesystem::path& file,
                                            std::chrono::system_clock::time_point nowUtc,
                                            std::string* error);

}  // namespace tg
