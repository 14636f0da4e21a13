/*
 * Drives the ad network and takes the pointer and back key whenever the network has a card. The
 * network is ticked in the Input phase, on the world's unscaled clock. A captured press is tested
 * in output pixels, then passed on in reference-screen units.
 */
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
        case PointerEvent::Type::Down: {
            const Input* input = world_.GetService<Input>();
            if (!input) break;
            const ScreenRect& close = network_->card()->closeButton;
            // The close button is where it is drawn; anywhere else the card just takes the press.
            bool onClose = CloseButtonOnScreen(close, input->screenSize()).Contains(screenPixels);
            // A hit is sent as the button's centre in reference units, so the network's own test
            // agrees on any output shape; (-1, -1) misses a button inside the reference screen.
            network_->PressCard(onClose ? Vec2{close.x + close.w / 2, close.y + close.h / 2}
                                        : Vec2{-1, -1});
            break;
        }
        case PointerEvent::Type::Back:
            network_->BackOnCard();
            break;
        case PointerEvent::Type::Move:
        case PointerEvent::Type::Up:
            break;
    }
    return true;
}

ScreenRect AdClient::CloseButtonOnScreen(const ScreenRect& reference, Vec2 screen) {
    // On a 2400×540 output s is 0.5, so a button {1800, 40, 80, 80} with a right margin of 40
    // lands at {2340, 20, 40, 40}.
    float s = screen.y > 0 ? screen.y / kReferenceScreen.y : 1;
    float rightMargin = kReferenceScreen.x - (reference.x + reference.w);
    return {screen.x - (rightMargin + reference.w) * s, reference.y * s, reference.w * s,
            reference.h * s};
}

}  // namespace clover
