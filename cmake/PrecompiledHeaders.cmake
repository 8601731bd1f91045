# Most of a translation unit's compile time here is parsing the same standard, GLM and test
# framework headers; a precompiled header per target parses them once. Turn it off with
# -DTG_PCH=OFF (e.g. to check that every file includes what it uses).
option(TG_PCH "Use precompiled headers" ON)
# Clang stamps a precompiled header with its headers' times, which every fresh build folder
# renews, so ccache could never reuse one (nor the objects built on it); leave the stamps out.
if(TG_PCH AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

set(TG_PCH_COMMON
  <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <mutex> <optional>
  <string> <string_view> <unordered_map> <utility> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

function(tg_precompiled_headers target)
  if(TG_PCH)
    target_precompile_headers(${target} PRIVATE ${TG_PCH_COMMON})
  endif()
endfunction()
