/*
 * Turns the program's arguments into an Options: CLI11 matches the words, and the code after it
 * checks the values. Options whose text needs converting are first bound to local strings. One
 * that is still empty after the parse counts as not given, so the default in Options stands. The
 * checks run in turn and the first failure returns exit code 2 with a message. By then some fields
 * may already be filled, so the Options are only meaningful when the result's run is true.
 */
#include "app/CommandLine.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>

namespace clover {

// Splits at the first x, and both halves must pass. For "1280x720x2" the right half is "720x2",
// where the number ends before the second x, so the text is refused. The outputs can change even
// on false: "1280x" sets width before the empty height fails.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    // Comparing p with the end makes the number use up the whole half, so "720px" fails. A minus
    // sign parses but then falls below 64.
    auto whole = [](std::string_view s, int& v) {
        if (s.empty()) return false;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return ec == std::errc() && p == s.data() + s.size() && v >= 64 && v <= 16384;
    };
    std::string_view s(text);
    return whole(s.substr(0, x), width) && whole(s.substr(x + 1), height);
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args, Options& out) {
    CLI::App cli{
        "Clover Farm: a pretend-play farm for small children.\n"
        "With --headless it runs without a display at a fixed frame time, as fast as it can.",
        "clover-farm"};
    std::string dt, frames, logLevel, network, seed, window, ads;
    cli.add_flag("--headless", out.headless,
                 "run without a window, with simulated sound and an offscreen picture");
    cli.add_option("--scene", out.scene,
                   "the scene to play: build index, scene name or scene file");
    cli.add_option("--script", out.script, "a script of pointer and frame commands to play");
    cli.add_option("--frames", frames, "frames to run (after the script)");
    cli.add_option("--dt", dt, "seconds per frame of a headless run (default 1/60)");
    cli.add_option("--screenshot", out.screenshot, "write a picture of the last frame (PNG)");
    cli.add_option("--dump", out.dump, "write the state of the world at the end (JSON)");
    cli.add_option("--log", logLevel, "trace or error (default error)");
    cli.add_option("--network", network,
                   "offline, lan or carrier, in place of what the machine reports");
    cli.add_option("--data-dir", out.dataDir,
                   "the folder for the settings file and the places kept");
    cli.add_option("--seed", seed, "seed of the random numbers");
    cli.add_option("--window", window, "window size WxH (headless: the picture size)");
    cli.add_flag("--fullscreen", out.fullscreen, "start in full screen (F11 switches)");
    cli.add_option("--drawing", out.drawing,
                   "auto (default), gpu or software: who draws the window's pictures");
    cli.add_option("--ads", ads,
                   "none (default) or test: the simulated ad network with test cards");
    cli.add_flag("--demo", out.demo,
                 "play the built-in demo headless, screenshots into ./screenshots/");

    // CLI11 takes a vector of arguments last word first, so they are handed over reversed.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // CallForHelp derives from ParseError, so its handler has to come first; otherwise --help
    // would end with exit code 2.
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return {false, 0, cli.help()};
    } catch (const CLI::ParseError& e) {
        return {false, 2,
                fmt::format("clover-farm: {}\nRun clover-farm --help for the options.", e.what())};
    }
    auto fail = [](std::string m) { return CommandLineResult{false, 2, "clover-farm: " + m}; };

    out.bare = args.empty();
    // Absent and 0 stay different: without the option the optional stays empty and RunProgram
    // chooses the count, while "0" asks for no frames.
    if (!frames.empty()) {
        int n = 0;
        auto [p, ec] = std::from_chars(frames.data(), frames.data() + frames.size(), n);
        if (ec != std::errc() || p != frames.data() + frames.size() || n < 0)
            return fail(fmt::format(
                "--frames needs a whole number of frames, 0 or more, got \"{}\"", frames));
        out.frames = n;
    }
    if (!dt.empty()) {
        char* end = nullptr;
        // The end check refuses text such as "1/60", where strtod stops at the slash. The isfinite
        // test is needed for "nan", which strtod accepts and which would pass both range
        // comparisons.
        double v = std::strtod(dt.c_str(), &end);
        if (end != dt.c_str() + dt.size() || !std::isfinite(v) || v <= 0 || v > 1)
            return fail(
                fmt::format("--dt needs seconds per frame above 0 and at most 1, got \"{}\"", dt));
        out.dt = static_cast<float>(v);
    }
    if (!logLevel.empty()) {
        if (logLevel != "trace" && logLevel != "error")
            return fail(fmt::format("--log is trace or error, got \"{}\"", logLevel));
        out.trace = logLevel == "trace";
    }
    if (!network.empty()) {
        out.network = ParseNetworkWord(network);
        if (!out.network)
            return fail(fmt::format("--network is offline, lan or carrier, got \"{}\"", network));
    }
    // Parsing into an unsigned type refuses "-1", and a number too big for 64 bits comes back as
    // an error instead of wrapping.
    if (!seed.empty()) {
        uint64_t s = 0;
        auto [p, ec] = std::from_chars(seed.data(), seed.data() + seed.size(), s);
        if (ec != std::errc() || p != seed.data() + seed.size())
            return fail(fmt::format("--seed needs a whole number, got \"{}\"", seed));
        out.seed = s;
    }
    if (!window.empty() && !ParseWindowSize(window, out.windowWidth, out.windowHeight))
        return fail(fmt::format("--window needs WIDTHxHEIGHT (64 to 16384 pixels each), got \"{}\"",
                                window));
    // This one is bound straight to the Options field, so the check also runs on the default,
    // "auto", which passes.
    if (out.drawing != "auto" && out.drawing != "gpu" && out.drawing != "software")
        return fail(fmt::format("--drawing is auto, gpu or software, got \"{}\"", out.drawing));
    if (!ads.empty()) {
        if (ads != "none" && ads != "test")
            return fail(fmt::format("--ads is none or test, got \"{}\"", ads));
        out.testAds = ads == "test";
    }
    // The ending is compared by case, so "shot.PNG" is refused here, before any frame has run.
    if (!out.screenshot.empty() && !out.screenshot.ends_with(".png"))
        return fail(fmt::format("--screenshot needs a .png file, got \"{}\"", out.screenshot));
    return {true, 0, {}};
}

}  // namespace clover
