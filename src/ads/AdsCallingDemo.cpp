/*
 * Passes button operations on to the world's live advertising service. The service is looked up on
 * each call, so this component keeps no reference of its own to go stale.
 */
#include "ads/AdsCallingDemo.h"

#include "ads/MobAdsNetwork.h"

namespace clover {

void AdsCallingDemo::Describe(TypeBuilder<AdsCallingDemo>& b) {
    // Anything that refers to an operation by name needs the exact registered string,
    // ShowIntersititial included.
    b.Op("Initialization", &AdsCallingDemo::Initialization)
        .Op("ShowIntersititial", &AdsCallingDemo::ShowIntersititial)
        .Op("ShowBanner", &AdsCallingDemo::ShowBanner)
        .Op("HideBanner", &AdsCallingDemo::HideBanner);
}

void AdsCallingDemo::Initialization() {
    if (MobAdsNetwork* ads = MobAdsNetwork::Instance(world())) ads->InitializeAds();
}

void AdsCallingDemo::ShowIntersititial() {
    if (MobAdsNetwork* ads = MobAdsNetwork::Instance(world())) ads->ShowInterstitial();
}

void AdsCallingDemo::ShowBanner() {
    if (MobAdsNetwork* ads = MobAdsNetwork::Instance(world())) ads->showBanner();
}

void AdsCallingDemo::HideBanner() {
    if (MobAdsNetwork* ads = MobAdsNetwork::Instance(world())) ads->HideBanner();
}

}  // namespace clover
