#include "app/Session.h"

#include "app/PointerFeed.h"
#include "app/StateDump.h"
#include "engine/ads/AdClient.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "platform/render/Renderer.h"

namespace clover {

Session::Session(World& world, Settings settings, std::unique_ptr<PointerFeed> pointer)
    : world_(world), settings_(std::move(settings)), pointer_(std::move(pointer)) {}

Session::~Session() = default;

void Session::Frame() {
    if (frameOverride)
        frameOverride();
    else
        world_.Frame(settings_.dt);
}

Vec2 Session::ReferenceScreenPoint(World& world, Vec2 p) {
    if (Input* input = world.GetService<Input>())
        return AdClient::ToReferenceScreen(*input, input->WorldToScreen(p));
    Vec2 size = world.project().referenceResolution;
    if (Camera* cam = Camera::Main(world)) return cam->WorldToScreen(p, size);
    float k = world.project().canvasUnitsPerWorldUnit;
    return {size.x / 2 + p.x * k, size.y / 2 - p.y * k};
}

bool Session::AdCardTakes(Vec2 worldPoint, bool down) {
    AdClient* ads = world_.GetService<AdClient>();
    if (!ads) return false;
    if (down) {
        if (!ads->network().card()) return false;
        cardHasPointer_ = true;
        ads->network().PressCard(ReferenceScreenPoint(world_, worldPoint));
        return true;
    }
    return cardHasPointer_;
}

void Session::PointerDown(Vec2 p) {
    if (AdCardTakes(p, true)) return;
    cardHasPointer_ = false;
    if (pointer_) pointer_->Down(p);
}

void Session::PointerMove(Vec2 p) {
    if (AdCardTakes(p, false)) return;
    if (pointer_) pointer_->Move(p);
}

void Session::PointerUp(Vec2 p) {
    if (AdCardTakes(p, false)) {
        cardHasPointer_ = false;
        return;
    }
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
