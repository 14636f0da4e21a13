/*
 * Connects a script to a world: pointer calls go to the feed, frames and quit checks to the world
 * or to the two overrides. Without a feed, pointer and back-key calls do nothing. Setting
 * frameOverride takes over the whole frame, so its function must run the world's frame itself, and
 * settings_.dt then plays no part.
 */
#include "app/Session.h"

#include "app/PointerFeed.h"
#include "app/StateDump.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "platform/render/Renderer.h"

namespace clover {

Session::Session(World& world, Settings settings, std::unique_ptr<PointerFeed> pointer)
    : world_(world), settings_(std::move(settings)), pointer_(std::move(pointer)) {}

// Defined here, where PointerFeed is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
Session::~Session() = default;

void Session::Frame() {
    if (frameOverride)
        frameOverride();
    else
        world_.Frame(settings_.dt);
}

// A full-screen ad takes these in the Input service (AdClient::Capture), window or headless.
void Session::PointerDown(Vec2 p) {
    if (pointer_) pointer_->Down(p);
}

void Session::PointerMove(Vec2 p) {
    if (pointer_) pointer_->Move(p);
}

void Session::PointerUp(Vec2 p) {
    if (pointer_) pointer_->Up(p);
}

void Session::BackKey() {
    if (pointer_) pointer_->Back();
}

bool Session::Screenshot(const std::filesystem::path& file, std::string& error) {
    return SaveScreenshot(world_, file.string(), settings_.pictureWidth, settings_.pictureHeight,
                          error);
}

bool Session::Dump(const std::filesystem::path& file, std::string& error) {
    return StateDump::Write(world_, file, error);
}

bool Session::Stopped() {
    if (Device* d = world_.GetService<Device>(); d && d->quitRequested()) return true;
    return closedOverride && closedOverride();
}

}  // namespace clover
