find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(SQLite3 REQUIRED)
find_package(glm REQUIRED)
find_package(Threads REQUIRED)

add_library(tg_thirdparty INTERFACE)
target_link_libraries(tg_thirdparty INTERFACE
  PkgConfig::SDL2 PkgConfig::SDL2_TTF PkgConfig::SDL2_MIXER PkgConfig::SDL2_IMAGE
  PkgConfig::EPOXY PkgConfig::BULLET SQLite::SQLite3 glm::glm Threads::Threads)
# Bullet's and GLM's headers are not ours to keep warning-free.
get_target_property(_bullet_inc PkgConfig::BULLET INTERFACE_INCLUDE_DIRECTORIES)
if(_bullet_inc)
  target_include_directories(tg_thirdparty SYSTEM INTERFACE ${_bullet_inc})
endif()
target_compile_definitions(tg_thirdparty INTERFACE GLM_FORCE_CXX17 GLM_ENABLE_EXPERIMENTAL)

# The page's own files (web_*.cpp) are left out of the desktop program.
function(tg_keep_platform_sources out_var)
  set(kept ${${out_var}})
  list(FILTER kept EXCLUDE REGEX "/web_[^/]*\\.cpp$")
  set(${out_var} ${kept} PARENT_SCOPE)
endfunction()
