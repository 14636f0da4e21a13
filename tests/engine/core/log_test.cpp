#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"

using namespace clover;

// On the console a trace line written on every step shows once and then its count when it stops;
// other lines between its repeats still show, and error lines always do. The capture keeps all.
TEST(Log, ConsoleShowsARepeatedTraceLineOnceWithItsCount) {
    testing::internal::CaptureStderr();
    {
        auto log = std::make_unique<Log>();
        log->SetTraceOn(true);
        log->SetCapture(true);
        log->AddConsoleSink();
        for (int step = 0; step < 5; ++step) {
            log->Trace("Start Weight");
            if (step == 2) log->Trace("Weight {}", 3);
            log->Error("Sound {} not found", "Moo");
        }
        // Sixteen other lines push it out of the lines written lately: its count shows.
        for (int i = 0; i < 16; ++i) log->Trace("line {}", i);
        log->Trace("Start Weight");
        log->Trace("Weight {}", 3);
        EXPECT_EQ(log->Captured().size(), 5u + 1 + 5 + 16 + 2);
    }
    const std::string out = testing::internal::GetCapturedStderr();
    std::string want =
        "Start Weight\nerror: Sound Moo not found\nerror: Sound Moo not found\n"
        "Weight 3\nerror: Sound Moo not found\nerror: Sound Moo not found\n"
        "error: Sound Moo not found\n";
    for (int i = 0; i < 16; ++i) {
        want += "line " + std::to_string(i) + "\n";
        if (i == 14) want += "Start Weight (4 more times)\n";
    }
    want += "Start Weight\nWeight 3\n";
    EXPECT_EQ(out.substr(0, want.size()), want);
}
