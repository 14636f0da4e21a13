#include "engine/ads/AdClient.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace clover {

AdClient::AdClient(World& world, std::unique_ptr<AdNetwork> network)
    : world_(world), network_(std::move(network)) {}

void AdClient::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    network_->Tick(world_.time().realtimeSinceStartup());
}

bool AdClient::Capture(const PointerEvent& e, Vec2 screenPixels) {
    if (!network_->card()) return false;
    switch (e.type) {
        case PointerEvent::Type::Down:
            if (const Input* input = world_.GetService<Input>())
                network_->PressCard(ToReferenceScreen(*input, screenPixels));
            break;
        case PointerEvent::Type::Back:
            network_->BackOnCard();
            break;
        case PointerEvent::Type::Move:
        case PointerEvent::Type::Up:
            break;
    }
    return true;
}

Vec2 AdClient::ToReferenceScreen(const Input& input, Vec2 pixels) {
    Vec2 size = input.screenSize();
    if (size.x <= 0 || size.y <= 0) return pixels;
    return {pixels.x * kReferenceScreen.x / size.x, pixels.y * kReferenceScreen.y / size.y};
}

}  // namespace clover
