/*
 * Keeps the shared half of an ad network: a log of requests and consents, and a queue of delayed
 * events. Post stamps an event with a due time and a running number; Tick moves the clock and runs
 * what has come due. Nothing runs inside Post itself.
 */
#include "engine/ads/AdNetwork.h"

#include <algorithm>

namespace clover {

AdNetwork::~AdNetwork() = default;

void AdNetwork::Consent(int partner, const char* setting, std::string value) {
    consents_.push_back({partner, setting, std::move(value)});
}

void AdNetwork::SetDataUseConsent(bool consent) {
    Consent(1, "dataUseConsent", consent ? "true" : "false");
}
void AdNetwork::SetHasUserConsent(bool consent) {
    Consent(2, "hasUserConsent", consent ? "true" : "false");
}
void AdNetwork::SetGdprConsentMetadata(bool consent) {
    Consent(3, "gdprConsentMetadata", consent ? "true" : "false");
}
void AdNetwork::SetGdprRequired(bool required) {
    Consent(4, "gdprRequired", required ? "true" : "false");
}
void AdNetwork::SetGdprConsentString(const std::string& consent) {
    Consent(4, "gdprConsentString", consent);
}

void AdNetwork::SetChildDirected(int partner) {
    Consent(partner, "childDirected", "true");
}

void AdNetwork::Record(AdFormat format, const std::string& unitId, const AdRequest& request) {
    requests_.push_back({now_, format, unitId, request});
}

void AdNetwork::Post(double delay, std::function<void()> event) {
    // now_ is the time of the latest Tick, not the moment of the call; a negative delay counts as
    // zero.
    pending_.push_back({now_ + std::max(0.0, delay), nextOrder_++, std::move(event)});
}

void AdNetwork::Tick(double realTime) {
    now_ = realTime;
    // An event may post more; those wait for a later tick.
    std::vector<Pending> due;
    // Due events leave pending_ before the first of them runs, because an event that calls Post
    // grows that vector.
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [&](const Pending& p) { return p.due > now_ + 1e-9; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    pending_.erase(split, pending_.end());
    // Events due at the same time run in the order they were posted.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Pending& p : due) p.event();
}

}  // namespace clover
