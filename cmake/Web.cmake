# The WebAssembly build (emcmake; ./web.sh build): the same engine, game and app sources as the desktop
# build, linked against the libraries tools/web-deps.sh builds from Debian's source packages, with the
# browser's fetch in place of libcurl and a main loop the browser drives.
set(BW_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Install prefix of tools/web-deps.sh")
if(NOT EXISTS "${BW_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "web dependencies missing in ${BW_WEB_DEPS}: run tools/web-deps.sh (./web.sh build does)")
endif()

# Assets and fonts sit in the page's packaged file system at these paths.
set(BW_WEB_ASSETS "/assets")

add_library(bw_web_deps INTERFACE)
target_include_directories(bw_web_deps SYSTEM INTERFACE "${BW_WEB_DEPS}/include" "${BW_WEB_DEPS}/include/SDL2")
target_link_libraries(bw_web_deps INTERFACE
  "${BW_WEB_DEPS}/lib/libSDL2_ttf.a" "${BW_WEB_DEPS}/lib/libharfbuzz.a" "${BW_WEB_DEPS}/lib/libfreetype.a"
  "${BW_WEB_DEPS}/lib/libSDL2_image.a" "${BW_WEB_DEPS}/lib/libSDL2_mixer.a" "${BW_WEB_DEPS}/lib/libSDL2.a"
  "${BW_WEB_DEPS}/lib/libsqlite3.a")
# Exceptions are caught in the game (JSON parsing, storage), so they are on in every object.
target_compile_options(bw_web_deps INTERFACE -fexceptions
  "SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web/compat/FloatCharconv.h")
target_link_options(bw_web_deps INTERFACE -fexceptions)

add_library(bw_warnings INTERFACE)
target_compile_options(bw_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter -Wno-deprecated-experimental-coroutine)

file(GLOB_RECURSE BW_ENGINE_SRC CONFIGURE_DEPENDS src/engine/*.cpp)
# Web requests go through the browser's fetch (src/platform/web/WebFetch.cpp) instead of libcurl.
list(FILTER BW_ENGINE_SRC EXCLUDE REGEX ".*/engine/WebClientCurl\\.cpp$")
list(APPEND BW_ENGINE_SRC src/platform/web/WebFetch.cpp)
add_library(bw_engine STATIC ${BW_ENGINE_SRC})
target_include_directories(bw_engine PUBLIC src)
target_link_libraries(bw_engine PUBLIC bw_web_deps PRIVATE bw_warnings)

file(GLOB_RECURSE BW_PLATFORM_SRC CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER BW_PLATFORM_SRC EXCLUDE REGEX ".*/platform/web/WebFetch\\.cpp$")
add_library(bw_platform STATIC ${BW_PLATFORM_SRC})
target_link_libraries(bw_platform PUBLIC bw_engine PRIVATE bw_warnings)

include(cmake/GameSources.cmake)
add_library(bw_game STATIC ${BW_GAME_SRC})
target_link_libraries(bw_game PUBLIC bw_engine PRIVATE bw_warnings)
target_compile_definitions(bw_game PUBLIC BW_ASSETS_DIR="${BW_WEB_ASSETS}")

file(GLOB BW_APP_SRC CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER BW_APP_SRC EXCLUDE REGEX ".*/main\\.cpp$")
add_library(bw_app STATIC ${BW_APP_SRC})
target_link_libraries(bw_app PUBLIC bw_game bw_platform PRIVATE bw_warnings)

# Function names in the wasm for the browser's profiler (costs some 10% in download size; off for the page).
option(BW_WEB_PROFILING "Keep function names in the wasm for profiling" OFF)

# The page: blockwise.js + blockwise.wasm + blockwise.data (assets and fonts), index.html around them.
set(BW_WEB_OUT "${CMAKE_BINARY_DIR}/site")
file(MAKE_DIRECTORY "${BW_WEB_OUT}")
add_executable(blockwise src/app/web/WebMain.cpp)
target_link_libraries(blockwise PRIVATE bw_app bw_warnings)
set_target_properties(blockwise PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${BW_WEB_OUT}")
file(GLOB_RECURSE BW_WEB_ASSET_FILES CONFIGURE_DEPENDS assets/* "${BW_WEB_DEPS}/fonts/base/*")
set_property(TARGET blockwise APPEND PROPERTY LINK_DEPENDS ${BW_WEB_ASSET_FILES}
  "${CMAKE_SOURCE_DIR}/src/platform/web/web.js")
# SDL's browser audio calls these JavaScript helpers of emscripten's, which a link pulls in only when named.
file(WRITE "${CMAKE_BINARY_DIR}/web-library-funcs.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(blockwise PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=1
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json"
  -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_bw_web_state,_bw_web_storage_changed,_bw_web_lifecycle,_free
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,FS
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/web.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${BW_WEB_DEPS}/fonts/base@/fonts"
  "SHELL:--exclude-file *README*")
if(BW_WEB_PROFILING)
  target_link_options(blockwise PRIVATE --profiling-funcs)
else()
  # One more pass over the linked code, for size (the link's own pass is for speed): about 13 kB less
  # over the wire after brotli, which keeps the first visit inside its budget.
  find_program(BW_WASM_OPT wasm-opt REQUIRED)
  add_custom_command(TARGET blockwise POST_BUILD
    COMMAND "${BW_WASM_OPT}" -Os "${BW_WEB_OUT}/blockwise.wasm" -o "${BW_WEB_OUT}/blockwise.wasm")
endif()
# The fonts of other scripts stay beside the page; it fetches only those its player's language needs.
add_custom_command(TARGET blockwise POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/src/platform/web/index.html" "${BW_WEB_OUT}/index.html"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${BW_WEB_OUT}/fonts"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${BW_WEB_DEPS}/fonts" "${BW_WEB_OUT}/fonts"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${BW_WEB_OUT}/fonts/base")
