#pragma once
// How much more memory this process may take: what the system still has available, and no
// more than the process's address-space limit leaves. Nothing when it cannot be told.
#include <cstdint>
#include <optional>

namespace tg {

std::optional<uint64_t> memoryLeftBytes();

}  // namespace tg
