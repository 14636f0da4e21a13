#include "engine/ads/AdClient.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace clover {

AdClient::AdClient(World& world, std::unique_ptr<AdNetwork> network)
    : world_(world), network_(std::move(network)) {}

void AdClient::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    network_->Tick(world_.time().realtimeSinceStartup());
    // A press on a full-screen card's close button closes it (the Input phase has read the
    // pointer already: the Input service is installed before this one).
    Input* input = world_.GetService<Input>();
    if (input && input->wentDown() && network_->card())
        network_->PressCard(ToReferenceScreen(*input, input->screenPosition()));
}

Vec2 AdClient::ToReferenceScreen(const Input& input, Vec2 pixels) {
    Vec2 size = input.screenSize();
    if (size.x <= 0 || size.y <= 0) return pixels;
    return {pixels.x * kReferenceScreen.x / size.x, pixels.y * kReferenceScreen.y / size.y};
}

}  // namespace clover
