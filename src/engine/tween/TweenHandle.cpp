/*
 * Edits a tween's record in the Tweens service, reached by slot and generation. A default handle,
 * or one whose tween has ended, finds no record, changes nothing and still returns itself, so
 * chains need no check. Delay, from form, speed, full turn and start callback are ignored once the
 * tween has started, because Tweens::Begin has used them by then; the other settings are accepted
 * for as long as the tween lives.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>

#include "engine/tween/Tweens.h"

namespace clover {

TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (auto* r = owner_ ? owner_->Find(slot_, generation_) : nullptr)
        if (!r->started) r->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    // Read at every step, so changing the curve of a running tween can make its value jump.
    if (auto* r = owner_ ? owner_->Find(slot_, generation_) : nullptr) r->ease = ease;
    return *this;
}

TweenHandle TweenHandle::SetLoops(int passes, LoopType type) const {
    if (auto* r = owner_ ? owner_->Find(slot_, generation_) : nullptr) {
        // A negative count becomes -1 and 0 becomes 1, so this never stores 0.
        r->passes = passes < 0 ? -1 : std::max(1, passes);
        r->loop = type;
    }
    return *this;
}

TweenHandle TweenHandle::From() const {
    if (auto* r = owner_ ? owner_->Find(slot_, generation_) : nullptr)
        if (!r->started) r->from = true;
    return *this;
}

TweenHandle TweenHandle::SetSpeedBased() const {
    if (auto* r = owner_ ? owner_->Find(slot_, generation_) : nullptr)
        if (!r->started) r->speedBased = true;
    return *this;
}

TweenHandle TweenHandle::SetFullTurn() const {
    if (auto* r = owner_ ? owner_->Find(slot_, generation_) : nullptr)
        if (!r->started) r->fullTurn = true;
    return *this;
}

TweenHandle TweenHandle::LastsAcrossVisits() const {
    if (auto* r = owner_ ? owner_->Find(slot_, generation_) : nullptr) r->acrossVisits = true;
    return *this;
}

TweenHandle TweenHandle::SetKey(const void* key) const {
    if (auto* r = owner_ ? owner_->Find(slot_, generation_) : nullptr) r->key = key;
    return *this;
}

TweenHandle TweenHandle::OnStart(std::function<void()> callback) const {
    if (auto* r = owner_ ? owner_->Find(slot_, generation_) : nullptr)
        if (!r->started) owner_->functions_[slot_].onStart = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    if (owner_ && owner_->Find(slot_, generation_))
        owner_->functions_[slot_].onComplete = std::move(callback);
    return *this;
}

void TweenHandle::Kill() const {
    // Only marks the record dead; the slot is freed by a later Compact, so a callback may kill its
    // own tween.
    if (auto* r = owner_ ? owner_->Find(slot_, generation_) : nullptr) owner_->Stop(*r);
}

bool TweenHandle::IsActive() const {
    return owner_ && owner_->Find(slot_, generation_) != nullptr;
}

bool TweenHandle::IsStarted() const {
    const auto* r = owner_ ? owner_->Find(slot_, generation_) : nullptr;
    return r && r->started;
}

}  // namespace clover
