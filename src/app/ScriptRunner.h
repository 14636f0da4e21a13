#pragma once
// Plays a parsed Script on a ScriptHost. Pointer commands take one frame each (tap two, a drag
// twelve: the press, ten glide steps, the release), so every change is seen by the game. A path
// that names nothing, a build index without a scene, or a file that cannot be written stops the
// run with "file:line: message".

#include <string>

#include "app/Script.h"
#include "app/ScriptHost.h"

namespace clover {

class ScriptRunner {
  public:
    static constexpr int kDragSteps = 10;

    explicit ScriptRunner(ScriptHost& host) : host_(host) {}
    // True when the script ran to its end (or the game quit); false with the message.
    bool Run(const Script& script, std::string& error);

  private:
    bool Step(const Script& script, const ScriptCommand& c, std::string& error);
    bool ObjectPosition(const Script& script, const ScriptCommand& c, const std::string& path,
                        Vec2& out, std::string& error);
    // Runs one frame; false once the game stopped.
    bool Frame();
    std::filesystem::path Output(const std::string& file) const;

    ScriptHost& host_;
    Vec2 pointer_{};
};

}  // namespace clover
