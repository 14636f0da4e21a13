#pragma once
// What stands between an ad's link (the store, a rating) and the child: the link opens only once a
// grown-up has passed it. The ads hold one by reference; the shell's parents' gate is the one the
// game has.

#include <string>

#include "engine/core/Component.h"

namespace clover {

class LinkGate : public Component {
  public:
    // Shows the gate; `url` opens once it is passed.
    virtual void Ask(std::string url) = 0;
};

}  // namespace clover
