# The libraries of the browser build, under the names the desktop build finds them by:
#  - SDL2 with SDL2_image, SDL2_mixer and SDL2_ttf (and FreeType), and Box2D, compiled to
#    WebAssembly by scripts/web/deps.sh into CLOVER_WEB_DEPS (its include/ and lib/);
#  - nlohmann-json, fmt (header-only) and CLI11: the Debian packages' headers, and only those (the
#    rest of the host's include folder is the host's).
set(CLOVER_WEB_DEPS "" CACHE PATH "The web libraries' folder (scripts/web/deps.sh prints it)")
if(NOT EXISTS "${CLOVER_WEB_DEPS}/lib/libSDL2.a")
    message(FATAL_ERROR "No web libraries in \"${CLOVER_WEB_DEPS}\": build with scripts/web.sh")
endif()

# Inside the page the game's files are in the browser's memory, packed under /game.
set(CLOVER_ASSETS_DIR "/game/assets" CACHE PATH "The game's assets folder")
set(CLOVER_SOUND_DIR "/game/sounds" CACHE PATH "Where the built sounds go")

set(CLOVER_WEB_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${CLOVER_WEB_HEADERS}")
foreach(dir nlohmann fmt CLI)
    if(NOT EXISTS "/usr/include/${dir}")
        message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps.sh")
    endif()
    file(CREATE_LINK "/usr/include/${dir}" "${CLOVER_WEB_HEADERS}/${dir}" SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${CLOVER_WEB_HEADERS}")
add_library(fmt::fmt INTERFACE IMPORTED)
target_link_libraries(fmt::fmt INTERFACE nlohmann_json::nlohmann_json)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_link_libraries(CLI11::CLI11 INTERFACE nlohmann_json::nlohmann_json)

add_library(box2d::box2d STATIC IMPORTED)
set_target_properties(box2d::box2d PROPERTIES
    IMPORTED_LOCATION "${CLOVER_WEB_DEPS}/lib/libbox2d.a"
    INTERFACE_INCLUDE_DIRECTORIES "${CLOVER_WEB_DEPS}/include")
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
# SDL's own headers come before the compiler's (which has SDL 1's under the same names).
target_include_directories(PkgConfig::SDL2 SYSTEM BEFORE INTERFACE "${CLOVER_WEB_DEPS}/include/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE
    "${CLOVER_WEB_DEPS}/lib/libSDL2_ttf.a" "${CLOVER_WEB_DEPS}/lib/libfreetype.a"
    "${CLOVER_WEB_DEPS}/lib/libSDL2_image.a" "${CLOVER_WEB_DEPS}/lib/libSDL2_mixer.a"
    "${CLOVER_WEB_DEPS}/lib/libSDL2.a")

# Exceptions are caught where JSON is read. They are the browser's own (WebAssembly exceptions):
# emscripten's emulation of them in JavaScript makes every frame several times slower.
# The rest of the flags are the page's (WebPage.cmake).
# The routines use <experimental/coroutine> here (engine/core/Coroutine.h), which this clang
# warns will go: a later compiler has <coroutine> and takes the other branch.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
