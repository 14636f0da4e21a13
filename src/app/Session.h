#pragma once
// One run of the program on a world: frames at a fixed frame time (headless) or in a window, the
// pointer and back key of scripts, screenshots and dumps. While a full-screen test ad shows, the
// pointer goes to the ad's card and not to the game (the Input service's capture does that).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/ScriptHost.h"

namespace clover {

class PointerFeed;
class World;

class Session : public ScriptHost {
  public:
    struct Settings {
        float dt = 1.0f / 60.0f;
        int pictureWidth = 1920;  // screenshots
        int pictureHeight = 1080;
        std::filesystem::path outputFolder;
    };

    // `pointer`: where the script's pointer goes (nullptr: nowhere).
    Session(World& world, Settings settings, std::unique_ptr<PointerFeed> pointer);
    ~Session() override;

    World& world() override { return world_; }
    void Frame() override;
    void PointerDown(Vec2 world) override;
    void PointerMove(Vec2 world) override;
    void PointerUp(Vec2 world) override;
    void BackKey() override;
    bool Screenshot(const std::filesystem::path& file, std::string& error) override;
    bool Dump(const std::filesystem::path& file, std::string& error) override;
    bool Stopped() override;
    std::filesystem::path OutputFolder() const override { return settings_.outputFolder; }

    // Replaces the fixed-time frame (the window's frame: events, the world's frame, present) and
    // the window's closed state.
    std::function<void()> frameOverride;
    std::function<bool()> closedOverride;

  private:
    World& world_;
    Settings settings_;
    std::unique_ptr<PointerFeed> pointer_;
};

}  // namespace clover
