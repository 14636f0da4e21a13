/*
 * Holds back a link or an action until one press starts on the hand, moves to the ring and stays
 * there for holdSeconds. Ask and AskThen store what is pending and show the panel; Update follows
 * the pointer and, on success, closes the gate before carrying it out.
 */
#include "shell/ParentsGate.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"

namespace clover {

void ParentsGate::Describe(TypeBuilder<ParentsGate>& b) {
    b.Field("hand", &ParentsGate::hand)
        .Field("ring", &ParentsGate::ring)
        .Field("progress", &ParentsGate::progress)
        .Field("holdSeconds", &ParentsGate::holdSeconds)
        .Op("Close", &ParentsGate::Close);
}

void ParentsGate::Ask(std::string url) {
    url_ = std::move(url);
    // Ask and AskThen each clear the other's request, so at most one is pending.
    action_ = nullptr;
    Reset();
    gameObject().SetActive(true);
}

void ParentsGate::AskThen(std::function<void()> action) {
    url_.clear();
    action_ = std::move(action);
    Reset();
    gameObject().SetActive(true);
}

void ParentsGate::Close() {
    url_.clear();
    action_ = nullptr;
    Reset();
    gameObject().SetActive(false);
}

void ParentsGate::OnEnable() {
    Reset();
}

void ParentsGate::Reset() {
    armed_ = false;
    held_ = 0;
    if (Image* p = progress.Get()) p->fillAmount = 0;
}

void ParentsGate::Update() {
    Input* input = world().GetService<Input>();
    if (!input) return;
    Vec2 at = input->worldPosition();
    if (input->wentDown()) {
        Image* h = hand.Get();
        // Decided only at the moment of pressing; sliding onto the hand later does not arm the
        // gate.
        armed_ = h && h->ContainsWorldPoint(at);
        held_ = 0;
    }
    if (!input->held()) {
        if (armed_ || held_ > 0) Reset();
        return;
    }
    if (!armed_) return;
    Image* r = ring.Get();
    if (r && r->ContainsWorldPoint(at))
        held_ += world().time().deltaTime();
    else
        held_ = 0;
    // With holdSeconds at 3, 1.5 seconds on the ring fills half; the cap covers a last frame that
    // overshoots.
    if (Image* p = progress.Get()) p->fillAmount = std::min(1.0f, held_ / holdSeconds);
    if (held_ < holdSeconds) return;
    // Taken out first because Close clears both members.
    std::string url = url_;
    std::function<void()> action = std::move(action_);
    Close();
    if (action) action();
    if (url.empty()) return;
    if (Device* device = world().GetService<Device>()) device->OpenURL(url);
}

}  // namespace clover
