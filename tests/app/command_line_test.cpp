/*
 * Feeds argument lists to ParseCommandLine and checks the filled Options, or the refusal with exit
 * code 2 and a message.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using namespace clover;

// The options go in as one list with values that are easy to tell apart, so a value stored in the
// wrong member shows. Nothing in the list asks for bare, which must stay false.
TEST(CommandLine, ReadsEveryOption) {
    Options o;
    auto r = ParseCommandLine(
        {"--headless", "--scene", "3",     "--script",     "s.script", "--frames",
         "5",          "--dt",    "0.02",  "--screenshot", "a.png",    "--dump",
         "d.json",     "--log",   "trace", "--network",    "carrier",  "--data-dir",
         "/tmp/cf",    "--seed",  "42",    "--window",     "800x600",  "--fullscreen",
         "--ads",      "test"},
        o);
    ASSERT_TRUE(r.run) << r.message;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "3");
    EXPECT_EQ(o.script, "s.script");
    EXPECT_EQ(o.frames, 5);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.dump, "d.json");
    EXPECT_TRUE(o.trace);
    EXPECT_EQ(o.network, NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(o.dataDir, "/tmp/cf");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 600);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.testAds);
    EXPECT_FALSE(o.bare);
}

// Numbers must be in range as well as readable: a dt of 0 and a window of 1x1 are refused just
// like x and 800. Each case gets fresh Options, so no earlier value carries over.
TEST(CommandLine, BadValuesExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "-3"}, {"--frames", "many"},      {"--dt", "0"},
        {"--dt", "x"},      {"--log", "debug"},        {"--network", "wifi"},
        {"--seed", "-1"},   {"--window", "800"},       {"--window", "1x1"},
        {"--ads", "real"},  {"--screenshot", "a.jpg"}, {"--no-such-option"},
    };
    for (const auto& args : cases) {
        Options o;
        auto r = ParseCommandLine(args, o);
        EXPECT_FALSE(r.run) << args[0];
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_FALSE(r.message.empty());
    }
}

TEST(CommandLine, NetworkWords) {
    EXPECT_EQ(ParseNetworkWord("offline"), NetworkReachability::NotReachable);
    EXPECT_EQ(ParseNetworkWord("lan"), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(ParseNetworkWord("carrier"), NetworkReachability::ReachableViaCarrierDataNetwork);
    // The match is case-sensitive: lan is known, LAN is not.
    EXPECT_FALSE(ParseNetworkWord("LAN"));
}
