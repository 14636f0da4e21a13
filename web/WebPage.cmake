# The browser program: src/app/web/main.cpp with the app's libraries, as clover-farm.js and
# clover-farm.wasm, with the game's files packed beside them in clover-farm.data: the assets, the
# sounds (CLOVER_WEB_SOUNDS: the synthesised WAVs, made smaller for the network by scripts/web.sh)
# and the font. scripts/web.sh puts these beside the page's own files in build/web/.
set(CLOVER_WEB_SOUNDS "" CACHE PATH "The sounds for the page (WAV files)")
set(CLOVER_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH
    "The labels' font, packed as the assets' own")
if(NOT IS_DIRECTORY "${CLOVER_WEB_SOUNDS}")
    message(FATAL_ERROR "No sounds for the page in \"${CLOVER_WEB_SOUNDS}\": build with scripts/web.sh")
endif()

add_executable(clover-farm src/app/web/main.cpp)
target_link_libraries(clover-farm PRIVATE app)
set(web_page "${CMAKE_CURRENT_SOURCE_DIR}/web")
target_link_options(clover-farm PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sMEMORY_GROWTH_GEOMETRIC_STEP=0.05
    -sINITIAL_MEMORY=67108864
    -sMAXIMUM_MEMORY=268435456
    # htons and ntohs: this emscripten's socket calls need them and do not pull them in.
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_clover_state,_clover_to_screen,_clover_bench_frame,_clover_page_closing,_htons,_ntohs
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString
    -lidbfs.js
    "SHELL:--pre-js ${web_page}/storage.js"
    "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets@/game/assets"
    "SHELL:--preload-file ${CLOVER_WEB_SOUNDS}@/game/sounds"
    "SHELL:--preload-file ${CLOVER_WEB_FONT}@/game/assets/fonts/DejaVuSans.ttf")
set_property(TARGET clover-farm APPEND PROPERTY LINK_DEPENDS "${web_page}/storage.js")
