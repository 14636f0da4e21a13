#pragma once
// The world's door to the ad network: world.GetService<AdClient>()->network(). Ticks the network
// once a frame on real time (ads ignore the time scale), before anything else of the frame, and
// hands the pointer's presses to a full-screen card while one shows.

#include <memory>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Service.h"

namespace clover {

class Input;
class World;

class AdClient : public Service {
  public:
    AdClient(World& world, std::unique_ptr<AdNetwork> network);
    AdNetwork& network() { return *network_; }
    const AdNetwork& network() const { return *network_; }
    void SetNetwork(std::unique_ptr<AdNetwork> network) { network_ = std::move(network); }

    void OnPhase(FramePhase phase) override;

    // The reference screen a card is laid out on; it is stretched over the whole output.
    static constexpr Vec2 kReferenceScreen{1920, 1080};
    // Output pixels (origin top left) to the reference screen.
    static Vec2 ToReferenceScreen(const Input& input, Vec2 pixels);

  private:
    World& world_;
    std::unique_ptr<AdNetwork> network_;
};

}  // namespace clover
