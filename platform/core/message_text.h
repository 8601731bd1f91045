#pragma once
// Text from outside (a command-line value, a setting, a path) shown in a message: control
// characters and anything a terminal could take for a command are escaped, and a long text
// is cut to its start and end, so a message stays short and harmless whatever came in.
#include <cstddef>
#include <string>
#include <string_view>

namespace tg {

std::string messageExcerpt(std::string_view text, size_t maxBytes = 80);
// The same in single quotes, as messages show values.
std::string quotedForMessage(std::string_view text, size_t maxBytes = 80);

}  // namespace tg
