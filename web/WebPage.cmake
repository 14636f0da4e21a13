# The browser program: src/app/web/main.cpp with the app's libraries, as clover-farm.js and
# clover-farm.wasm, the game's files packed beside them (clover-farm.data), into the build folder.
add_executable(clover-farm src/app/web/main.cpp)
target_link_libraries(clover-farm PRIVATE app)
