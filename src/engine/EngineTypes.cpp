#include "engine/EngineTypes.h"

#include <cmath>

#include "engine/ads/AdClient.h"
#include "engine/ads/NoAdNetwork.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/device/HeadlessDevicePlatform.h"
#include "engine/device/SettingsStore.h"
#include "engine/input/Input.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Persistent.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenAnchor.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPointer.h"

namespace clover {

void RegisterEngineTypes(TypeRegistry& registry) {
    registry.Add<Camera>("Camera");
    registry.Add<Animation>("Animation");
    registry.Add<ParticleSystem>("ParticleSystem");
    registry.Add<Canvas>("Canvas");
    registry.Add<Image>("Image");
    registry.Add<Text>("Text");
    registry.Add<Button>("Button");
    registry.Add<ScrollRect>("ScrollRect");
    registry.Add<ScreenAnchor>("ScreenAnchor");
    registry.Add<AudioSource>("AudioSource");
    registry.Add<Persistent>(Persistent::kTypeName);
    registry.Add<Body2D>("Body2D");
    registry.Add<BoxCollider2D>("BoxCollider2D");
    registry.Add<CircleCollider2D>("CircleCollider2D");
}

namespace {

// Box2D is only ever given what it can compute with: a body or collider whose world place or
// shape is not a number, or reaches past a million world units (a scene spans about twenty), is a
// fault of the file. Each value may be finite on its own and still overflow in the product (a size
// of 1e20 on an object scaled by 1e20).
std::optional<LoadRefusal> PhysicsFitsTheWorld(const GameObject& o) {
    constexpr float kFar = 1e6f;
    auto near = [](Vec2 p) { return std::fabs(p.x) <= kFar && std::fabs(p.y) <= kFar; };
    const Transform& t = o.transform();
    for (const auto& c : o.components()) {
        const auto* collider = dynamic_cast<const Collider2D*>(c.get());
        if (!collider && !dynamic_cast<const Body2D*>(c.get())) continue;
        const Affine2 m = t.WorldMatrix();
        const Vec3 scale = t.lossyScale();
        if (!near(m.Apply({0, 0})) || !near({scale.x, scale.y}))
            return LoadRefusal{c->type().name, "position",
                               "its place or scale in the world is past a million world units or "
                               "not a number"};
        if (!collider) continue;
        const ColliderShape shape = collider->Shape();
        bool fits = near(m.Apply(shape.offset));
        if (shape.kind == ColliderShape::Kind::Box) {
            const Vec2 h = shape.size * 0.5f;
            for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{-h.x, h.y}, Vec2{h.x, h.y}})
                fits = fits && near(m.Apply(shape.offset + corner));
        } else {
            // A circle grows with the larger of the two scale factors.
            float r = shape.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
            fits = fits && std::fabs(r) <= kFar;
        }
        if (!fits)
            return LoadRefusal{c->type().name,
                               shape.kind == ColliderShape::Kind::Box ? "size" : "radius",
                               "the shape reaches past a million world units or is not a number"};
    }
    return std::nullopt;
}

}  // namespace

void InstallEngineServices(World& world) {
    world.AddLoadCheck(PhysicsFitsTheWorld);
    // Input first: its Input phase opens every frame.
    Input& input = world.AddService<Input>(world);
    // Right after Input: anchored controls move to a changed screen before this frame's clicks.
    world.AddService<ScreenLayout>(world);
    world.AddService<Physics2D>(world);
    UiPointer& ui = world.AddService<UiPointer>(world);
    // Buttons take a press before the colliders under them.
    input.SetTargets({[&ui](Vec2 p) { return ui.PointerDown(p); },
                      [&ui](Vec2 p) { ui.PointerMove(p); }, [&ui](Vec2 p) { ui.PointerUp(p); }});
    world.AddService<AudioSystem>(world);  // simulated sound; the app installs the mixer backend
    world.AddService<Tweens>(world);
    world.AddService<Animator>(world);
    // Test and headless device services; the app swaps in the desktop ones.
    world.AddService<SettingsStore>(world.log());
    world.AddService<Device>(world, std::make_unique<HeadlessDevicePlatform>());
    AdClient& ads = world.AddService<AdClient>(world, std::make_unique<NoAdNetwork>());
    input.SetCapture([&ads](const PointerEvent& e, Vec2 screen) { return ads.Capture(e, screen); });
}

}  // namespace clover
