#pragma once
// The program: reads the command line, builds the game, and plays it in a window or headless.
//
// Headless (--headless, or no display): the scene loads, the script plays, then --frames more
// frames run (1 when there is neither script nor --frames), then --screenshot and --dump are
// written. With a window the game runs until it quits or the window closes (or --frames frames).
// With no option at all and no display (or with --demo), the built-in demo script
// (assets/demo/demo.script, on the sandbox scene) plays headless and writes its screenshots into
// ./screenshots/, which it names on standard output.
//
// Exit codes: 0 done; 1 the final screenshot or dump could not be written; 2 a bad option, script
// line, path or scene.

#include <string>
#include <vector>

namespace clover {

int RunProgram(const std::vector<std::string>& args);

// A display to open a window on (DISPLAY or WAYLAND_DISPLAY is set).
bool HasDisplay();

}  // namespace clover
