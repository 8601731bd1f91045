// The page's localStorage reached from the program. Reading or writing may throw in a
// browser (storage turned off, full, or a sandboxed frame): that is a missing entry or a
// refused write, never a stopped page.
#include <emscripten.h>

#include <cstdlib>

#include "platform/store/local_storage_preference_store.h"

namespace tg {

namespace {

// clang-format off
// The entry as UTF-8 in memory the caller frees, or null.
EM_JS(char*, readEntry, (const char* key), {
  try {
    const value = window.localStorage.getItem(UTF8ToString(key));
    if (value === null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    const text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, writeEntry, (const char* key, const char* value, int length), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value, length));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

class BrowserLocalStorage final : public StorageArea {
 public:
  std::optional<std::string> read(std::string_view key) const override {
    char* text = readEntry(std::string(key).c_str());
    if (!text) return std::nullopt;
    std::string value(text);
    std::free(text);
    return value;
  }
  bool write(std::string_view key, std::string_view value) override {
    const std::string v(value);
    return writeEntry(std::string(key).c_str(), v.c_str(), int(v.size())) != 0;
  }
};

}  // namespace

std::unique_ptr<StorageArea> browserLocalStorage() { return std::make_unique<BrowserLocalStorage>(); }

}  // namespace tg
