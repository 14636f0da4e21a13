#pragma once
// What a place shows that must not depend on when the child left it: every collider and button
// on or off, every kept field, the loops sounding. Items (and what they hold) are named by the
// item's name, and where an item is is one entry of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SimulatedAudio.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "items/DragAndDropBrimlo.h"
#include "widgets/MyButton.h"

namespace clover::test {

// Kept fields that are clocks: they run on while the child stays, so they differ by how long the
// child stayed, not by when the child left.
inline bool IsClock(const std::string& type, const std::string& field) {
    return type == "HenEggsController" &&
           (field == "remainingTimeForEgg" || field == "startTimmerForEgg");
}

class PicturePaths : public DumpContext {
  public:
    explicit PicturePaths(const World& w) : w_(w) {}
    std::string PathOf(const GameObject* o) const override { return o ? w_.PathOf(o) : ""; }

  private:
    const World& w_;
};

inline bool InPlace(const GameObject& o) {
    const Transform* t = &o.transform();
    while (t->parent()) t = t->parent();
    return !t->gameObject().persistent();
}

// What the place shows that must not depend on when the child left: "path|what" → value.
using Picture = std::map<std::string, Json>;

inline Picture Take(World& w) {
    Picture p;
    PicturePaths paths(w);
    std::map<std::string, int> seen;
    // An item and what it holds are named by the item's name, and where it is is one entry of
    // its own: an item that landed elsewhere is one difference, not one for each of its fields.
    std::function<void(GameObject&, std::string)> walk = [&](GameObject& o, std::string path) {
        if (DragAndDropBrimlo::IsItem(o)) {
            path = "item " + o.name();
            const Transform* parent = o.transform().parent();
            p[path + "|where"] = parent ? w.PathOf(&parent->gameObject()) : "";
        }
        // Copies of one template side by side are told apart by their rank.
        if (int n = seen[path]++; n > 0) path += "~" + std::to_string(n);
        const bool live = o.activeInHierarchy();
        const auto& comps = o.components();
        std::map<std::string, int> ranks;
        for (const auto& c : comps) {
            const std::string& type = c->type().name;
            std::string key = path + "|" + type;
            if (int n = ranks[type]++; n > 0) key += "[" + std::to_string(n) + "]";
            if (dynamic_cast<const Collider2D*>(c.get())) p[key + ".on"] = live && c->enabled();
            if (const auto* b = dynamic_cast<const Button*>(c.get()))
                p[key + ".on"] = live && b->enabled() && b->interactable;
            if (dynamic_cast<const MyButton*>(c.get())) p[key + ".on"] = live && c->enabled();
            for (const FieldInfo& f : c->type().fields)
                if (f.kept && !IsClock(type, f.name)) p[key + "." + f.name] = f.write(*c, paths);
        }
        for (Transform* child : o.transform().children())
            walk(child->gameObject(), path + "/" + child->gameObject().name());
    };
    for (Transform* r : std::vector<Transform*>(w.roots()))
        if (InPlace(r->gameObject())) walk(r->gameObject(), r->gameObject().name());
    if (auto* audio = w.GetService<AudioSystem>())
        if (auto* sim = dynamic_cast<SimulatedAudio*>(&audio->backend())) {
            std::vector<std::string> loops = sim->Looping();
            std::sort(loops.begin(), loops.end());
            p["loops sounding"] = loops;
        }
    return p;
}

// "path|what: stayed X, left early Y" for each difference.
inline std::vector<std::string> Differences(const Picture& stayed, const Picture& early) {
    std::vector<std::string> out;
    std::set<std::string> keys;
    for (const auto& [k, v] : stayed) keys.insert(k);
    for (const auto& [k, v] : early) keys.insert(k);
    for (const std::string& k : keys) {
        auto a = stayed.find(k), b = early.find(k);
        const Json va = a == stayed.end() ? Json("(none)") : a->second;
        const Json vb = b == early.end() ? Json("(none)") : b->second;
        if (va == vb) continue;
        if (va.is_number() && vb.is_number() &&
            std::abs(va.get<double>() - vb.get<double>()) < 1e-3)
            continue;
        out.push_back(k + ": stayed " + va.dump() + ", left early " + vb.dump());
    }
    return out;
}

inline std::string Lines(const std::vector<std::string>& v) {
    std::string s;
    for (size_t i = 0; i < v.size() && i < 12; ++i) s += "\n  " + v[i];
    if (v.size() > 12) s += "\n  … and " + std::to_string(v.size() - 12) + " more";
    return s;
}

}  // namespace clover::test
