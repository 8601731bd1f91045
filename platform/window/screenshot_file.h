#pragma once
// Writing a finished file so that a failure is never taken for success and never leaves a
// cut-short file under the target name.
#include <string>
#include <string_view>

namespace tg {

// Writes `bytes` as the file `path`. A regular file (or a new one) is written beside the
// target under a temporary name and renamed over it only once every byte is written and
// the file closed, so the target is either the whole new file or what it was before. A
// target that is not a regular file (a device, a pipe) is written directly. Any write or
// close error returns false with a reason.
bool writeFileReplacing(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace tg
