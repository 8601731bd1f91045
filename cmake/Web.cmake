# The browser build (WebAssembly + WebGL 2), configured with Debian's emscripten:
#   emcmake cmake -S . -B build-web -DTG_WEB_PREFIX=$(tools/web/build-deps.sh | tail -n 1)
# `make web` does this. The third-party libraries come from the prefix that
# tools/web/build-deps.sh builds from Debian's sources (emscripten's own ports would be
# downloaded); GLM is header-only and comes from the system. No SQLite, no threads: the
# page keeps its preferences in localStorage and runs on the page's one thread.
set(TG_WEB_PREFIX "" CACHE PATH "Prefix of the browser build's libraries (tools/web/build-deps.sh)")
if(NOT TG_WEB_PREFIX OR NOT EXISTS "${TG_WEB_PREFIX}/lib/pkgconfig/sdl2.pc")
  message(FATAL_ERROR "TG_WEB_PREFIX must name the prefix that tools/web/build-deps.sh prints")
endif()
set(TG_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(TG_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# Files that only the desktop program has (SQLite, child processes, threads, the desktop's
# window runner); each has a web_*.cpp counterpart or is not needed in a page. Files named
# web_*.cpp are the page's own and are left out of the desktop build.
set(TG_WEB_LEFT_OUT
  platform/store/sqlite_preference_store.cpp
  platform/store/corrupt_file_quarantine.cpp
  platform/store/store_file_probe.cpp
  platform/store/data_directory.cpp
  platform/ads/sandbox_worker.cpp
  platform/sys/link_opener_spawn.cpp
  platform/sys/reachability_interfaces.cpp
  app/windowed_run.cpp
  platform/store/write_behind_store.cpp
  app/desktop_store.cpp)

function(tg_keep_platform_sources out_var)
  set(kept "")
  foreach(f ${${out_var}})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${f})
    if(NOT rel IN_LIST TG_WEB_LEFT_OUT)
      list(APPEND kept ${f})
    endif()
  endforeach()
  set(${out_var} ${kept} PARENT_SCOPE)
endfunction()

# pkg-config of the prefix only (never the system's desktop libraries).
find_program(TG_PKG_CONFIG pkg-config REQUIRED)
set(_tg_web_packages sdl2 SDL2_ttf SDL2_image SDL2_mixer bullet)
set(ENV{PKG_CONFIG_LIBDIR} "${TG_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
execute_process(COMMAND ${TG_PKG_CONFIG} --cflags-only-I ${_tg_web_packages}
                OUTPUT_VARIABLE _tg_web_includes OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${TG_PKG_CONFIG} --static --libs ${_tg_web_packages}
                OUTPUT_VARIABLE _tg_web_libs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(_tg_web_includes UNIX_COMMAND "${_tg_web_includes}")
separate_arguments(_tg_web_libs UNIX_COMMAND "${_tg_web_libs}")
list(TRANSFORM _tg_web_includes REPLACE "^-I" "")

# GLM alone, not the rest of the host's /usr/include.
set(_tg_glm_dir ${CMAKE_BINARY_DIR}/glm-include)
if(NOT EXISTS ${_tg_glm_dir}/glm)
  file(MAKE_DIRECTORY ${_tg_glm_dir})
  file(CREATE_LINK /usr/include/glm ${_tg_glm_dir}/glm SYMBOLIC)
endif()

add_library(tg_thirdparty INTERFACE)
# Third-party headers are not ours to keep warning-free; web/include stands in for libepoxy.
target_include_directories(tg_thirdparty SYSTEM INTERFACE
  ${PROJECT_SOURCE_DIR}/web/include ${_tg_web_includes} ${_tg_glm_dir})
target_compile_definitions(tg_thirdparty INTERFACE GLM_FORCE_CXX17 GLM_ENABLE_EXPERIMENTAL)
# -sUSE_SDL=0 when compiling too: otherwise emcc puts its SDL 1 headers on the include path.
target_compile_options(tg_thirdparty INTERFACE -sUSE_SDL=0
  # libc++ 13 has the coroutines under std::experimental only (platform/core/coroutine.h).
  -Wno-deprecated-experimental-coroutine)
target_link_libraries(tg_thirdparty INTERFACE ${_tg_web_libs})

# The page around the program: its files are copied next to the .js, .wasm and .data.
# (sw.js is written after each link, with the build's version in it.)
set(TG_WEB_PAGE_FILES index.html manifest.webmanifest icon.svg icon-192.png icon-512.png)

function(tg_web_program target)
  file(WRITE ${CMAKE_BINARY_DIR}/library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set(fonts ${CMAKE_BINARY_DIR}/fonts)
  # The fonts cut down to the characters the games can show: every character in the
  # sources' texts, plus Latin-1 and the interface's symbols (tools/web/subset-fonts.sh).
  file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/scenes/*.cpp ${PROJECT_SOURCE_DIR}/tower/*.cpp ${PROJECT_SOURCE_DIR}/path/*.cpp
    ${PROJECT_SOURCE_DIR}/services/*.cpp ${PROJECT_SOURCE_DIR}/platform/ads/*.cpp)
  add_custom_command(
    OUTPUT ${fonts}/DejaVuSans.ttf ${fonts}/DejaVuSans-Bold.ttf
    COMMAND ${PROJECT_SOURCE_DIR}/tools/web/subset-fonts.sh ${fonts} ${text_sources} > ${fonts}.txt
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/web/subset-fonts.sh ${text_sources}
    COMMENT "Cutting the fonts down to the games' characters" VERBATIM)
  add_custom_target(tg_web_fonts DEPENDS ${fonts}/DejaVuSans.ttf ${fonts}/DejaVuSans-Bold.ttf)
  add_dependencies(${target} tg_web_fonts)

  set(page_outputs "")
  foreach(f ${TG_WEB_PAGE_FILES})
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${f}
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${f} ${CMAKE_BINARY_DIR}/${f}
      DEPENDS ${PROJECT_SOURCE_DIR}/web/${f} VERBATIM)
    list(APPEND page_outputs ${CMAKE_BINARY_DIR}/${f})
  endforeach()
  add_custom_target(tg_web_page ALL DEPENDS ${page_outputs})
  add_dependencies(${target} tg_web_page)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/web/sw.js -DOUTPUT=${CMAKE_BINARY_DIR}/sw.js
            -DDIR=${CMAKE_BINARY_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/WebVersion.cmake
    COMMENT "Writing the service worker with the build's version" VERBATIM)

  set(dejavu /usr/share/fonts/truetype/dejavu)
  set_target_properties(${target} PROPERTIES SUFFIX ".js"
    LINK_DEPENDS "${fonts}/DejaVuSans.ttf;${fonts}/DejaVuSans-Bold.ttf")
  target_link_options(${target} PRIVATE
    -sUSE_SDL=0
    # SDL2's audio and event code call these JS helpers from inline JS (the list in a file:
    # their names begin with a dollar sign, which no build tool passes on unharmed).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-functions.json"
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web
    "SHELL:-sEXPORTED_FUNCTIONS=[\"_main\",\"_tg_probe\",\"_malloc\",\"_free\"]"
    "SHELL:-sEXPORTED_RUNTIME_METHODS=[\"ccall\"]"
    # The fonts where the desktop finds them, so the text code is the same.
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${dejavu}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${dejavu}/DejaVuSans-Bold.ttf")
endfunction()
