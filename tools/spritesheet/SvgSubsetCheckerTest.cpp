/*
 * Pins down what SvgSubsetChecker accepts and how it reports what it refuses. Most inputs are
 * fragments placed inside a sized root element by a shared helper, which also fixes the line they
 * start on, so the tests can state exact line numbers. One test demands an empty result for a
 * broad sample of permitted markup, and a table of small broken fragments checks the element, line
 * and wording of the first fault. The remaining tests cover the root element itself and several
 * faults in one document.
 */
#include "SvgSubsetChecker.h"

#include <gtest/gtest.h>

#include <string>

namespace clover::tools {
namespace {

std::string Wrap(const std::string& inner) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"120\">\n" + inner +
           "\n</svg>\n";
}

// Gradient r has no stops of its own and borrows them from g through xlink:href, so it must not
// count as having too few. Gradient u may use plain numbers because it sets userSpaceOnUse; the
// cx="0.5" case in the next test lacks that and must fail. Likewise display="none" passes here
// while visibility="hidden" is refused there.
TEST(SvgSubsetChecker, AcceptsTheDrawableSubset) {
    std::string svg = Wrap(
        "<defs><linearGradient id=\"g\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">"
        "<stop offset=\"0\" stop-color=\"#fff5e0\"/><stop offset=\"1\" stop-color=\"#f3c969\"/>"
        "</linearGradient>"
        "<radialGradient id=\"r\" xlink:href=\"#g\"/>"
        "<radialGradient id=\"u\" gradientUnits=\"userSpaceOnUse\" cx=\"60\" cy=\"60\" r=\"9\">"
        "<stop offset=\"0\" stop-color=\"#000\"/><stop offset=\"1\" stop-color=\"#fff\"/>"
        "</radialGradient></defs>"
        "<style>.ol{stroke:#4a3426;stroke-width:5}</style>"
        "<g transform=\"translate(10 10) rotate(5)\" opacity=\"0.8\">"
        "<path class=\"ol\" d=\"M0 0 A10 10 0 0 1 20 20 Z\" fill=\"url(#g)\"/>"
        "<rect x=\"1\" y=\"2\" width=\"30\" height=\"40\" rx=\"8\" fill=\"#d9534f\" "
        "style=\"stroke:rgb(74,52,38);stroke-linejoin:round\"/>"
        "<ellipse cx=\"60\" cy=\"60\" rx=\"20\" ry=\"5\" fill=\"url(#r)\" display=\"none\"/>"
        "<polyline points=\"0,0 5,5\" stroke=\"#000\" fill=\"none\" stroke-linecap=\"round\"/>"
        "</g><!-- a comment -->");
    EXPECT_TRUE(SvgSubsetChecker().Check(svg).empty());
}

TEST(SvgSubsetChecker, NamesEachFaultWithItsElementAndLine) {
    struct Case {
        std::string inner;
        std::string element;
        std::string words;  // part of the message
    };
    const Case cases[] = {
        {"<text x=\"1\" y=\"1\">Hi</text>", "text", "text"},
        {"<use xlink:href=\"#a\"/>", "use", "<use>"},
        {"<image width=\"5\" height=\"5\"/>", "image", "images"},
        {"<clipPath id=\"c\"><rect width=\"5\" height=\"5\"/></clipPath>", "clipPath", "clip"},
        {"<mask id=\"m\"/>", "mask", "mask"},
        {"<filter id=\"f\"/>", "filter", "filter"},
        {"<pattern id=\"p\"/>", "pattern", "pattern"},
        {"<svg width=\"5\" height=\"5\"/>", "svg", "nested"},
        {"<rect width=\"5\" height=\"5\" clip-path=\"url(#c)\"/>", "rect", "clip-path"},
        {"<rect width=\"5\" height=\"5\" style=\"filter:url(#f)\"/>", "rect", "filter"},
        {"<rect width=\"5\" height=\"5\" fill=\"tomato\"/>", "rect", "#rrggbb"},
        {"<rect width=\"5\" height=\"5\" fill=\"rgba(1,2,3,0.5)\"/>", "rect", "rgba"},
        {"<rect width=\"5\" height=\"5\" fill=\"#11223344\"/>", "rect", "alpha"},
        {"<rect width=\"5\" height=\"5\" fill=\"url(#later)\"/><linearGradient id=\"later\">"
         "<stop offset=\"0\" stop-color=\"#000\"/><stop offset=\"1\" stop-color=\"#fff\"/>"
         "</linearGradient>",
         "rect", "before"},
        {"<linearGradient id=\"one\"><stop offset=\"0\" stop-color=\"#000\"/></linearGradient>",
         "linearGradient", "two stops"},
        {"<rect width=\"50%\" height=\"5\"/>", "rect", "percentages"},
        {"<radialGradient id=\"f\" cx=\"0.5\"><stop offset=\"0\" stop-color=\"#000\"/>"
         "<stop offset=\"1\" stop-color=\"#fff\"/></radialGradient>",
         "radialGradient", "percentage"},
        {"<path d=\"M0 0 A5 5 0 0110 10\"/>", "path", "flags"},
        {"<style><![CDATA[.a{fill:#000}]]></style>", "style", "CDATA"},
        {"<style>rect{fill:#000}</style>", "style", "selector"},
        {"<rect class=\"nope\" width=\"5\" height=\"5\"/>", "rect", "no rule"},
        {"<rect width=\"5\" height=\"5\" visibility=\"hidden\"/>", "rect", "visibility"},
        {"<g><rect width=\"5\" height=\"5\"/>", "g", "never closed"},
    };
    for (const Case& c : cases) {
        auto faults = SvgSubsetChecker().Check(Wrap(c.inner));
        // The assertion leaves the test on an empty result, before faults[0] is indexed.
        ASSERT_FALSE(faults.empty()) << c.inner;
        EXPECT_EQ(faults[0].element, c.element) << c.inner;
        EXPECT_EQ(faults[0].line, 2) << c.inner;
        EXPECT_NE(faults[0].message.find(c.words), std::string::npos)
            << c.inner << " -> " << faults[0].message;
    }
}

TEST(SvgSubsetChecker, RootMustCarryANativeSize) {
    // Exactly two faults are expected, both about the root: the rect also lacks a height, and that
    // must not be reported.
    auto faults = SvgSubsetChecker().Check("<svg viewBox=\"0 0 5 5\"><rect width=\"5\"/></svg>");
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_NE(faults[0].message.find("width"), std::string::npos);
    EXPECT_NE(faults[1].message.find("height"), std::string::npos);
    EXPECT_FALSE(SvgSubsetChecker().Check("not svg at all").empty());
}

TEST(SvgSubsetChecker, ReportsEveryFaultNotJustTheFirst) {
    auto faults = SvgSubsetChecker().Check(Wrap("<text/>\n<use/>\n<mask/>"));
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(faults[2].line, 4);
}

}  // namespace
}  // namespace clover::tools
