/*
 * Look walks the world from its roots in drawing order and lists what shows, each item with a
 * signature of its look and its box in pixels; Compare then sets that list against the one kept
 * from the previous Look. The difference comes back as Damage: nothing, a few boxes or the whole
 * output. Walk and Record read the size and view_, so Look sets those first. A Look replaces the
 * remembered list, so damage the caller leaves undrawn is not reported again.
 */
#include "engine/render/DrawWatch.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/ads/AdClient.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/render/ScreenView.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace clover {

namespace {

// A running hash in which order counts. Equal results are taken as the same look, so a drawn field
// that Walk does not add can change without being redrawn.
struct Signer {
    uint64_t h = 0x243F6A8885A308D3ull;

    void Add(uint64_t v) {
        // Multiplying carries a change only towards the high bits; the shift below brings it back
        // down into the low ones.
        h = (h ^ v) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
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
    void Add(const Affine2& m) {
        Add(m.a);
        Add(m.b);
        Add(m.c);
        Add(m.d);
        Add(m.tx);
        Add(m.ty);
    }
    void Add(std::string_view s) {
        // The length goes in first so that neighbouring strings cannot trade characters: "ab" then
        // "c" must differ from "a" then "bc".
        Add(static_cast<uint64_t>(s.size()));
        for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    }
};

UiRect RectOf(const Transform& t) {
    return UiRect::Around(t.sizeDelta(), t.pivot());
}

}  // namespace

void DrawWatch::PixelBox::Add(const PixelBox& o) {
    // An empty box still has corners, and taking them in would stretch this one: a default box
    // would pull it to (0, 0).
    if (o.empty()) return;
    if (empty()) {
        *this = o;
        return;
    }
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
}

bool DrawWatch::PixelBox::Near(const PixelBox& o, int gap) const {
    // With a gap of 16, a box ending at x = 100 is near one starting at 116 but not at 117; the y
    // ranges must be as close too.
    return x0 <= o.x1 + gap && o.x0 <= x1 + gap && y0 <= o.y1 + gap && o.y0 <= y1 + gap;
}

DrawWatch::PixelBox DrawWatch::Damage::bounds() const {
    PixelBox all;
    for (const PixelBox& b : boxes) all.Add(b);
    return all;
}

int64_t DrawWatch::Damage::area() const {
    int64_t sum = 0;
    for (const PixelBox& b : boxes) sum += b.area();
    return sum;
}

void DrawWatch::Damage::Add(const PixelBox& b) {
    if (b.empty()) return;
    any = true;
    // Boxes a few pixels apart are cheaper drawn as one.
    constexpr int kGap = 16;
    // Along x, with boxes [50, 60) and [30, 40) kept, adding [0, 20) passes the first, takes in
    // the second to become [0, 40), and only on the restart reaches the first: the result is [0,
    // 60).
    PixelBox grown = b;
    for (size_t i = 0; i < boxes.size();) {
        if (boxes[i].Near(grown, kGap)) {
            grown.Add(boxes[i]);
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;  // the grown box may now reach others
        } else {
            ++i;
        }
    }
    boxes.push_back(grown);
    while (boxes.size() > static_cast<size_t>(kMaxBoxes)) {
        size_t bi = 0, bj = 1;
        int64_t best = INT64_MAX;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                PixelBox u = boxes[i];
                u.Add(boxes[j]);
                // The pixels the joined box would draw for nothing. Two 10×10 boxes 20 apart in a
                // row make 40×10, a growth of 400 - 200 = 200; overlapping boxes can give a
                // negative growth.
                const int64_t growth = u.area() - boxes[i].area() - boxes[j].area();
                if (growth < best) {
                    best = growth;
                    bi = i;
                    bj = j;
                }
            }
        boxes[bi].Add(boxes[bj]);
        // bj is always above bi, so erasing it leaves the joined box where it is.
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
    }
}

void DrawWatch::Record(const void* key, uint64_t sign, const UiRect& at) {
    // The test below is a negated "inside", so coordinates that are NaN fail it too and never
    // reach the casts to int.
    const float x0 = at.min.x, y0 = at.min.y, x1 = at.max.x, y1 = at.max.y;
    // Smooth edges reach a pixel past the shape.
    if (!(x1 >= -1 && y1 >= -1 && x0 <= width_ + 1 && y0 <= height_ + 1)) return;  // off screen
    PixelBox b;
    // A span from 10.3 to 20.2 becomes 8 to 23: rounded outwards, then two pixels more. Clamping
    // comes before the cast because a far-off edge may not fit an int.
    b.x0 = static_cast<int>(std::clamp(std::floor(x0) - 2, 0.0f, float(width_)));
    b.y0 = static_cast<int>(std::clamp(std::floor(y0) - 2, 0.0f, float(height_)));
    b.x1 = static_cast<int>(std::clamp(std::ceil(x1) + 2, 0.0f, float(width_)));
    b.y1 = static_cast<int>(std::clamp(std::ceil(y1) + 2, 0.0f, float(height_)));
    if (b.empty()) return;
    now_.push_back({key, sign, b});
}

// Lists an object's own components before its children. An inactive or dying object hides its
// whole subtree, while a disabled or transparent component hides only itself.
void DrawWatch::Walk(const World& world, const Transform& t, const Affine2& parentToScreen) {
    const GameObject& object = t.gameObject();
    if (!object.activeSelf() || object.destroyPending()) return;
    const Affine2 toScreen = parentToScreen * t.LocalMatrix();
    for (const auto& c : object.components()) {
        const Component* comp = c.get();
        if (!comp->enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(comp)) {
            // A picture faded to nothing leaves the list, so Compare sees it as gone and has its
            // last box redrawn.
            if (image->color.a <= 0) continue;
            const UiRect rect = image->DrawRect();
            Signer s;
            s.Add(std::string_view(image->sprite.name));
            s.Add(image->color);
            // Packed into one value: the type from bit 8 up, the method from bit 4, the two flags
            // in bits 1 and 0. The method must stay below 16 to keep clear of the type.
            s.Add(static_cast<uint64_t>(image->imageType) << 8 |
                  static_cast<uint64_t>(image->fillMethod) << 4 |
                  static_cast<uint64_t>(image->fillClockwise) << 1 |
                  static_cast<uint64_t>(image->preserveAspect));
            s.Add(static_cast<uint64_t>(image->fillOrigin));
            s.Add(image->fillAmount);
            s.Add(rect.min);
            s.Add(rect.max);
            // The matrix is signed besides the box because a turn, a flip or a move within a pixel
            // can leave the box the same.
            s.Add(toScreen);
            const UiRect b = rect.Through(toScreen);
            Record(comp, s.h, b);
        } else if (const auto* text = dynamic_cast<const Text*>(comp)) {
            if (text->text.empty() || text->color.a <= 0) continue;
            const UiRect rect = RectOf(t);
            Signer s;
            s.Add(std::string_view(text->text));
            s.Add(static_cast<uint64_t>(text->fontSize));
            s.Add(text->color);
            s.Add(static_cast<uint64_t>(text->alignment));
            s.Add(std::string_view(text->font.name));
            s.Add(rect.min);
            s.Add(rect.max);
            s.Add(toScreen);
            // Lines wrap at the rectangle's width but may stand out of it above and below.
            const float spill = std::max(rect.size().y, 2.0f * text->fontSize);
            // At font size 20 in a rectangle 30 high, the box grows by 40 above and below and by
            // 20 at each side.
            const UiRect b = UiRect{{rect.min.x - text->fontSize, rect.min.y - spill},
                                    {rect.max.x + text->fontSize, rect.max.y + spill}}
                                 .Through(toScreen);
            Record(comp, s.h, b);
        } else if (const auto* ps = dynamic_cast<const ParticleSystem*>(comp)) {
            const std::vector<Particle>& particles = ps->Particles();
            if (particles.empty()) continue;
            // Live particles move every frame: only where they are matters.
            const Affine2 m = view_ * ps->ParticleToWorld();
            UiRect b = UiRect::Nothing();
            for (const Particle& p : particles) {
                if (p.size <= 0 || p.color.a <= 0) continue;
                const float r = p.size * 0.7072f;  // half the diagonal: any turn fits
                const UiRect turned =
                    UiRect{p.position - Vec2{r, r}, p.position + Vec2{r, r}}.Through(m);
                b.Include(turned.min);
                b.Include(turned.max);
            }
            Signer s;
            // The frame count stands for the particles' look: a new frame redraws their box, and
            // two Looks within one frame agree.
            s.Add(static_cast<uint64_t>(world.time().frameCount()));
            Record(comp, s.h, b);
        } else if (dynamic_cast<const ScrollRect*>(comp)) {
            // Its rectangle clips what it holds: a new rectangle shows other parts of it.
            const UiRect rect = RectOf(t);
            Signer s;
            s.Add(rect.min);
            s.Add(rect.max);
            s.Add(toScreen);
            // Recorded as covering the whole output, so any change of it passes kWholeShare and
            // everything is redrawn.
            Record(comp, s.h, {{0, 0}, {static_cast<float>(width_), static_cast<float>(height_)}});
        }
    }
    for (const Transform* child : t.children()) Walk(world, *child, toScreen);
}

DrawWatch::Damage DrawWatch::Look(const World& world, int width, int height) {
    width_ = width;
    height_ = height;
    const ScreenView view = ScreenView::Of(world, width, height);
    view_ = view.worldToPixels;
    Signer frame;
    frame.Add(static_cast<uint64_t>(static_cast<uint32_t>(width)) << 32 |
              static_cast<uint32_t>(height));
    // The camera's place and size are not signed here; they reach the items' signatures through
    // view_.
    frame.Add(view.background);
    if (const AdClient* ads = world.GetService<AdClient>()) {
        const AdNetwork& net = ads->network();
        if (const AdCard* card = net.card()) {
            frame.Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(card)));
            frame.Add(std::string_view(card->title));
            frame.Add(std::string_view(card->caption));
            frame.Add(static_cast<uint64_t>(card->format));
            frame.Add(card->rewardProgress);
            frame.Add(card->closeButton.x);
            frame.Add(card->closeButton.y);
            frame.Add(card->closeButton.w);
            frame.Add(card->closeButton.h);
        }
        for (const AdBannerView& b : net.visibleBanners()) {
            frame.Add(std::string_view(b.caption));
            frame.Add(b.rect.x);
            frame.Add(b.rect.y);
            frame.Add(b.rect.w);
            frame.Add(b.rect.h);
        }
    }
    frameSign_ = frame.h;
    now_.clear();
    ScreenView::RootsInDrawingOrder(world, roots_);
    for (const Transform* root : roots_) Walk(world, *root, view_);

    // Compare has to run before the lines below overwrite what it compares with.
    Damage d = Compare();
    invalid_ = false;
    lastFrameSign_ = frameSign_;
    last_.swap(now_);
    return d;
}

DrawWatch::Damage DrawWatch::Compare() const {
    Damage whole;
    whole.any = whole.whole = true;
    whole.boxes = {{0, 0, width_, height_}};
    if (invalid_ || frameSign_ != lastFrameSign_) return whole;

    Damage d;
    auto changed = [&](const PixelBox& b) { d.Add(b); };
    if (now_.size() == last_.size()) {
        bool sameOrder = true;
        for (size_t i = 0; i < now_.size() && sameOrder; ++i)
            sameOrder = now_[i].key == last_[i].key;
        if (sameOrder) {
            for (size_t i = 0; i < now_.size(); ++i) {
                const Drawn &a = last_[i], &b = now_[i];
                if (a == b) continue;
                // The old box uncovers what lay beneath, the new one shows the item in its present
                // state.
                changed(a.box);
                changed(b.box);
            }
            // On a 1000×500 output, boxes adding up to more than 300,000 pixels give the whole.
            return d.area() > kWholeShare * width_ * height_ ? whole : d;
        }
    }
    // Something came, went or moved in the drawing order. What kept its order is compared; a
    // change of order draws everything (what was under may now be over).
    lastIndex_.clear();
    for (size_t i = 0; i < last_.size(); ++i) lastIndex_.emplace(last_[i].key, i);
    std::vector<bool> matched(last_.size(), false);
    size_t previous = 0;
    bool first = true;
    for (const Drawn& b : now_) {
        auto it = lastIndex_.find(b.key);
        if (it == lastIndex_.end()) {
            changed(b.box);
            continue;
        }
        // Matched items must keep rising places in the old list. Going from A B C to A X B C gives
        // 0, 1, 2 and only X is drawn; A C B gives 0, 2, 1 and everything is.
        if (!first && it->second < previous) return whole;
        first = false;
        previous = it->second;
        matched[it->second] = true;
        const Drawn& a = last_[it->second];
        if (!(a == b)) {
            changed(a.box);
            changed(b.box);
        }
    }
    for (size_t i = 0; i < last_.size(); ++i)
        if (!matched[i]) changed(last_[i].box);
    return d.area() > kWholeShare * width_ * height_ ? whole : d;
}

}  // namespace clover
