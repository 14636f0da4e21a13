#include "engine/EngineTypes.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenAnchor.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPointer.h"
#include "engine/ads/AdClient.h"
#include "engine/ads/NoAdNetwork.h"
#include "engine/device/Device.h"
#include "engine/device/HeadlessDevicePlatform.h"
#include "engine/device/SettingsStore.h"
#include "engine/scene/Persistent.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/input/Input.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"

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

void InstallEngineServices(World& world) {
    // Input first: its Input phase opens every frame.
    Input& input = world.AddService<Input>(world);
    // Right after Input: anchored controls move to a changed screen before this frame's clicks.
    world.AddService<ScreenLayout>(world);
    world.AddService<Physics2D>(world);
    UiPointer& ui = world.AddService<UiPointer>(world);
    // Buttons take a press before the colliders under them.
    input.SetTargets({[&ui](Vec2 p) { return ui.PointerDown(p); }, [&ui](Vec2 p) { ui.PointerMove(p); },
                      [&ui](Vec2 p) { ui.PointerUp(p); }});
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
