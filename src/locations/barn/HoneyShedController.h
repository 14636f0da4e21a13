#pragma once
// The honey shed: a hive with a honey level bar and a tap. A tap on the shed sends the bees out,
// one every 0.5 s, each to its own flower; 5 s after the first one arrives they fly home one by
// one. Each bee home adds a tenth to the honey level (up to full), bursts its flower's particles
// and turns the flower into a fruit, or the fruit back into a flower. The shed's tap drains the
// level, with running honey, into the jar standing in the jar holder; tapped again while the
// honey runs, it changes nothing.
//
// The bees and their flowers share one frame: a bee's home is local (0, 0, 0) and it flies to its
// flower's local position. Flight i leaves at 0.5·i s, lands at 0.5·i + 1 s, leaves the flower at
// i + 6 s and is home at i + 7 s after the tap.

#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class Image;
class ParticleSystem;
class ShelfColliderController;

class HoneyShedController : public Component {
  public:
    Ref<Image> honeyFillbar;            // fill amount 0..1: the honey level
    bool beeCollection = false;         // a flight is under way; taps on the shed wait for it
    std::vector<Ref<GameObject>> bees;  // inactive while at home
    std::vector<Ref<GameObject>> referacnePos;  // one flower per bee; particles on its first child
    Ref<ParticleSystem> honeyParticles;         // honey running from the tap
    Ref<ShelfColliderController> honeyJar;      // the jar holder; the jar is its first child
    SpriteRef flowerSprite;
    SpriteRef fruiteSprite;

    static constexpr float kFlightTime = 1.0f;    // seconds, each way
    static constexpr float kLeaveStep = 0.5f;     // seconds between two bees leaving
    static constexpr float kStayAtFlower = 5.0f;  // seconds, counted from bee 0's landing
    static constexpr float kHoneyPerBee = 0.1f;
    static constexpr float kSecondsPerLevel = 10.0f;  // the tap drains a full shed in 10 s

    static void Describe(TypeBuilder<HoneyShedController>& b);

    // Every bee starts at home: a shed put back as the child left it never shows one in mid-air.
    void Start() override;

    void ShedClicked();
    void ShedTapClicked();

  private:
    void BringBeesBack();
    void BeeArrivedHome(int n);
    float Level() const;

    int returnsDone_ = 0;  // bees home in the current flight
};

}  // namespace clover
