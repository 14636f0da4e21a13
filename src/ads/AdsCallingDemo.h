#pragma once
// Four of the advertising service's operations for buttons; each forwards to the live service and
// does nothing when there is none.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class AdsCallingDemo : public Component {
  public:
    static void Describe(TypeBuilder<AdsCallingDemo>& b);

    void Initialization();
    void ShowIntersititial();
    void ShowBanner();
    void HideBanner();
};

}  // namespace clover
