#pragma once
// The world's door to the ad network: world.GetService<AdClient>()->network(). Ticks the network
// once a frame on real time (ads ignore the time scale), and takes the pointer and the back key
// from the game while a full-screen card shows (installed as the Input service's capture).

#include <memory>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Service.h"
#include "engine/input/PointerSource.h"

namespace clover {

class World;

class AdClient : public Service {
  public:
    AdClient(World& world, std::unique_ptr<AdNetwork> network);
    AdNetwork& network() { return *network_; }
    const AdNetwork& network() const { return *network_; }
    void SetNetwork(std::unique_ptr<AdNetwork> network) { network_ = std::move(network); }

    void OnPhase(FramePhase phase) override;
    // The Input service's capture (see Input::SetCapture): while a full-screen card shows, every
    // press goes to the card (its close button closes it), moves are swallowed and the back key
    // closes it.
    bool Capture(const PointerEvent& e, Vec2 screenPixels);

    // The reference screen a card is laid out on; it is stretched over the whole output.
    static constexpr Vec2 kReferenceScreen{1920, 1080};
    // Where a card's close button (`reference`, on the reference screen) shows on an output of
    // `screen` pixels: as far from the top right corner and as big as on the reference screen,
    // measured by the output's height, so it stays round and finger-sized on every shape.
    static ScreenRect CloseButtonOnScreen(const ScreenRect& reference, Vec2 screen);

  private:
    World& world_;
    std::unique_ptr<AdNetwork> network_;
};

}  // namespace clover
