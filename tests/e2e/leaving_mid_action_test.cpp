// A child leaves a place in the middle of an action (the bus button, the home button, the game
// closed) and comes back: the place is as if the child had waited for the action to end, never
// stuck in its middle, after the ride and after a restart.

#include <gtest/gtest.h>

#include "PlaceVisit.h"
#include "engine/core/World.h"
#include "widgets/MyButton.h"

using namespace clover;
using namespace clover::test;

TEST(LeavingMidAction, ThePianoLeftWhileItPlaysCanBePlayedAgain) {
    PlaceVisit v("house");
    v.Tap(v.Path("Piano"));
    v.Wait(1);
    auto pianoOn = [&](const char* when) {
        SCOPED_TRACE(when);
        GameObject* piano = v.world().Find(v.Path("Piano"));
        ASSERT_TRUE(piano);
        ASSERT_TRUE(piano->GetComponent<MyButton>());
        EXPECT_TRUE(piano->GetComponent<MyButton>()->enabled());
    };
    v.LeaveAndComeBack();
    pianoOn("back from the bus stop");
    v.Tap(v.Path("Piano"));
    v.Wait(0.5f);
    v.Restart();
    pianoOn("after the game was closed while it played");
}
