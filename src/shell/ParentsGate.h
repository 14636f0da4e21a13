#pragma once
// Stands between the child and any link that leaves the game. The panel shows a hand on one side
// and a ring on the far side: press the hand, slide across to the ring without lifting and keep
// holding there for `holdSeconds`; the ring's fill shows the time. Lifting, or leaving the ring,
// starts over. No words to read; a small child does not find it by chance, an adult in seconds.
// One pointer is enough, so it works with the mouse and with multi-touch off.

#include <functional>
#include <string>

#include "ads/LinkGate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class Image;

class ParentsGate : public LinkGate {
  public:
    Ref<Image> hand;
    Ref<Image> ring;
    Ref<Image> progress;  // a filled picture over the ring; optional
    float holdSeconds = 3;

    static void Describe(TypeBuilder<ParentsGate>& b);

    // Shows the gate; `url` opens once it is passed.
    void Ask(std::string url) override;
    // Shows the gate; `action` runs once it is passed (a grown-up's choice inside the game).
    void AskThen(std::function<void()> action);
    // Hides the gate; the link stays closed.
    void Close();
    bool armed() const { return armed_; }
    float heldSeconds() const { return held_; }
    const std::string& pendingUrl() const { return url_; }

    void OnEnable() override;
    void Update() override;

  private:
    void Reset();

    std::string url_;
    std::function<void()> action_;
    bool armed_ = false;  // the press began on the hand and has not lifted
    float held_ = 0;      // seconds on the ring in this press
};

}  // namespace clover
