// Test ads played as a parent would meet them: the banner drawn along the top, the interstitial
// card drawn over everything and taking every press, the back key closing it.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "e2e/GameRun.h"

using namespace clover::e2e;

namespace {

// The colour at (x, y) of a PNG, 0xRRGGBB (0 when it cannot be read).
uint32_t Pixel(const fs::path& png, int x, int y) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return 0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return 0;
    uint32_t p = static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xffffff;
    SDL_FreeSurface(s);
    return p;
}

}  // namespace

TEST(AdsE2E, TheBannerAndTheCardShowAndTheCardTakesThePointerUntilBackClosesIt) {
    GameRun run = RunGame("ads", {"ads_card"}, "--scene menu --ads test --network lan");
    // The slate banner strip across the top; the card's light panel over the middle.
    EXPECT_EQ(Pixel(run.dir / "ads-banner.png", 40, 20), 0x37474fu);
    EXPECT_EQ(Pixel(run.dir / "ads-card.png", 700, 650), 0xe3e9eeu);
    EXPECT_NE(Pixel(run.dir / "ads-closed.png", 700, 650), 0xe3e9eeu) << "the card is gone";
    auto busCalled = [](const Json& dump) {
        for (const Json& o : dump["objects"])
            if (o["path"] == "Canvas/Buses/YellowBus") return o["activeInHierarchy"].get<bool>();
        return false;
    };
    Json under = run.Dump("ads-under-card.json");
    EXPECT_EQ(under["scene"], "busstop");
    EXPECT_FALSE(busCalled(under)) << "the press under the card reached nothing";
    EXPECT_TRUE(busCalled(run.Dump("ads-after.json"))) << "once closed, the bus stop answers";
    run.Clean();
}
