#include "engine/render/DrawWatch.h"

#include <cstring>
#include <string_view>

#include "engine/ads/AdClient.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace clover {

namespace {

struct Signer {
    uint64_t h = 0x243F6A8885A308D3ull;

    void Add(uint64_t v) {
        h = (h ^ v) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    void Add(const void* p) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    void Add(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Add(static_cast<uint64_t>(bits));
    }
    void Add(Color c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    void Add(Vec2 v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(std::string_view s) {
        Add(static_cast<uint64_t>(s.size()));
        for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    }
};

// Signs the subtree of `t` into `s`; false (and nothing signed) when nothing in it draws, so that
// what moves unseen (a hidden picture's holder, an empty helper) costs no picture.
bool SignTree(const World& world, const Transform& t, Signer& s) {
    const GameObject& object = t.gameObject();
    if (!object.activeSelf() || object.destroyPending()) return false;
    Signer mine;
    bool draws = false;
    for (const auto& c : object.components()) {
        const Component* comp = c.get();
        if (const auto* image = dynamic_cast<const Image*>(comp)) {
            if (!image->enabled()) continue;
            draws = draws || image->color.a > 0;
            mine.Add(std::string_view(image->sprite.name));
            mine.Add(image->color);
            mine.Add(static_cast<uint64_t>(image->imageType) << 8 |
                     static_cast<uint64_t>(image->fillMethod) << 4 |
                     static_cast<uint64_t>(image->fillClockwise) << 1 |
                     static_cast<uint64_t>(image->preserveAspect));
            mine.Add(static_cast<uint64_t>(image->fillOrigin));
            mine.Add(image->fillAmount);
        } else if (const auto* text = dynamic_cast<const Text*>(comp)) {
            if (!text->enabled()) continue;
            draws = true;
            mine.Add(std::string_view(text->text));
            mine.Add(static_cast<uint64_t>(text->fontSize));
            mine.Add(text->color);
            mine.Add(static_cast<uint64_t>(text->alignment));
            mine.Add(std::string_view(text->font.name));
        } else if (const auto* ps = dynamic_cast<const ParticleSystem*>(comp)) {
            // Live particles move every frame.
            if (!ps->enabled() || ps->Particles().empty()) continue;
            draws = true;
            mine.Add(static_cast<uint64_t>(world.time().frameCount()));
        } else if (dynamic_cast<const ScrollRect*>(comp) || dynamic_cast<const Canvas*>(comp)) {
            mine.Add(static_cast<uint64_t>(comp->enabled()));
            if (const auto* canvas = dynamic_cast<const Canvas*>(comp))
                mine.Add(static_cast<uint64_t>(canvas->sortingOrder));
        }
    }
    for (const Transform* child : t.children()) {
        Signer below;
        if (!SignTree(world, *child, below)) continue;
        draws = true;
        mine.Add(below.h);
    }
    if (!draws) return false;
    s.Add(&t);
    s.Add(static_cast<uint64_t>(t.version()));
    s.Add(mine.h);
    return true;
}

}  // namespace

uint64_t DrawWatch::Signature(const World& world, int width, int height) {
    Signer s;
    s.Add(static_cast<uint64_t>(static_cast<uint32_t>(width)) << 32 |
          static_cast<uint32_t>(height));
    if (const Camera* camera = Camera::Main(world)) {
        s.Add(camera);
        s.Add(camera->transform().position().xy());
        s.Add(camera->orthographicSize);
        s.Add(camera->backgroundColor);
    }
    for (const Transform* root : world.roots()) SignTree(world, *root, s);
    if (const AdClient* ads = world.GetService<AdClient>()) {
        const AdNetwork& net = ads->network();
        if (const AdCard* card = net.card()) {
            s.Add(card);
            s.Add(std::string_view(card->title));
            s.Add(std::string_view(card->caption));
            s.Add(static_cast<uint64_t>(card->format));
            s.Add(card->rewardProgress);
            s.Add(card->closeButton.x);
            s.Add(card->closeButton.y);
            s.Add(card->closeButton.w);
            s.Add(card->closeButton.h);
        }
        for (const AdBannerView& b : net.visibleBanners()) {
            s.Add(std::string_view(b.caption));
            s.Add(b.rect.x);
            s.Add(b.rect.y);
            s.Add(b.rect.w);
            s.Add(b.rect.h);
        }
    }
    return s.h;
}

bool DrawWatch::Changed(const World& world, int width, int height) {
    const uint64_t now = Signature(world, width, height);
    if (!invalid_ && now == last_) return false;
    invalid_ = false;
    last_ = now;
    return true;
}

}  // namespace clover
