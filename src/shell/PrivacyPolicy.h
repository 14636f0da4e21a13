#pragma once
// The privacy-policy panel, on its own object: opens and closes itself with a click sound.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class PrivacyPolicy : public Component {
  public:
    static void Describe(TypeBuilder<PrivacyPolicy>& b);
    void OnEnablePolicy();
    void OnDisablePolicy();
};

}  // namespace clover
