#pragma once
// A component for physics and pointer tests: writes "@Object Event Other" trace lines for the
// physics callbacks and clicks it hears, and can act from a callback to test re-entry.

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"

namespace clover::test {

class ContactProbe : public Component {
  public:
    // "disableOther" / "destroyOther" / "destroySelf": done in the first enter heard.
    std::string onEnter;
    // The same, or "deactivateSelf" / "addProbe" (a second probe on this object) / "removeSelf"
    // (this probe goes) / "disableSelf" (this probe is switched off): done in the first stay
    // heard.
    std::string onStay;

    static void Describe(TypeBuilder<ContactProbe>& b) {
        b.Field("onEnter", &ContactProbe::onEnter);
    }

    void OnTriggerEnter2D(Collider2D& o) override {
        Note("TriggerEnter", o);
        Act(o);
    }
    void OnTriggerStay2D(Collider2D& o) override {
        Note("TriggerStay", o);
        std::string what = std::move(onStay);
        onStay.clear();
        if (what == "deactivateSelf") gameObject().SetActive(false);
        if (what == "addProbe") gameObject().AddComponent<ContactProbe>();
        if (what == "removeSelf") world().Destroy(*this);
        if (what == "disableSelf") SetEnabled(false);
        if (what.empty()) return;
        onEnter = what;
        Act(o);
    }
    void OnTriggerExit2D(Collider2D& o) override { Note("TriggerExit", o); }
    void OnCollisionEnter2D(Collider2D& o) override {
        Note("CollisionEnter", o);
        Act(o);
    }
    void OnCollisionStay2D(Collider2D& o) override { Note("CollisionStay", o); }
    void OnMouseDown() override { world().log().Trace("@{} MouseDown", gameObject().name()); }

  private:
    void Note(const char* what, Collider2D& o) {
        world().log().Trace("@{} {} {}", gameObject().name(), what, o.gameObject().name());
    }
    void Act(Collider2D& o) {
        std::string what = std::move(onEnter);
        onEnter.clear();
        if (what == "disableOther") o.SetEnabled(false);
        if (what == "destroyOther") world().Destroy(o.gameObject());
        if (what == "destroySelf") world().Destroy(gameObject());
    }
};

inline void RegisterContactProbe(World& w) {
    w.types().Add<ContactProbe>("ContactProbe");
}

// The "@…" lines written since the last call, sorted (one step's callbacks have no set order
// between pairs), and forgets them.
inline std::vector<std::string> TakeNotes(World& w) {
    std::vector<std::string> out;
    for (const auto& l : w.log().Captured())
        if (l.text.starts_with("@")) out.push_back(l.text.substr(1));
    w.log().ClearCaptured();
    std::sort(out.begin(), out.end());
    return out;
}

using Notes = std::vector<std::string>;

}  // namespace clover::test
