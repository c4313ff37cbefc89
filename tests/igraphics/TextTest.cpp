/*
 * Checks text by measured boxes and by the pixels it leaves on a canvas. A style's size is the
 * height from ascender to descender, and most expected positions follow from that and from a width
 * measured first, which keeps them free of fixed glyph widths. Measuring rewrites the box it is
 * given, so boxes are set anew before they are used again. The results depend on the fonts
 * installed on the machine.
 */
#include "tests/igraphics/Canvas.h"

#include <gtest/gtest.h>

#include <string>

using namespace iplug::igraphics;
using cpn::test::Canvas;

namespace {

const IColor kWhite(255, 255, 255, 255);

// By default text sits at the left top of its rectangle, so a test names only what it varies.
IText style(float size, EAlign align = EAlign::Near, EVAlign valign = EVAlign::Top, const char* font = "Arial")
{
    return IText(size, kWhite, font, align, valign);
}

TEST(KitText, ArialResolvesToAnInstalledFontAndUnknownFamiliesFail)
{
    Canvas canvas;
    EXPECT_TRUE(canvas.g.LoadFont("Arial", "Arial", ETextStyle::Normal));
    EXPECT_TRUE(canvas.g.LoadFont("Arial Bold", "Arial", ETextStyle::Bold));
    EXPECT_FALSE(canvas.g.LoadFont("Nope", "No Such Family Anywhere", ETextStyle::Normal));
    // A style whose font failed to load draws nothing; no other font takes its place.
    canvas.g.DrawText(style(20, EAlign::Near, EVAlign::Top, "Nope"), "Hidden", IRECT(0, 0, 200, 100));
    EXPECT_EQ(canvas.inkedPixels(), 0);
}

TEST(KitText, MeasureGivesTheAdvanceAndOneLineOfTheStyleSize)
{
    Canvas canvas;
    IRECT box(0, 0, 200, 40);
    const float w10 = canvas.g.MeasureText(style(10), "Probability", box);
    EXPECT_GT(w10, 30.0f);
    EXPECT_FLOAT_EQ(box.W(), w10);
    EXPECT_FLOAT_EQ(box.H(), 10.0f);
    // The first measurement shrank the box to the text, so it is restored.
    box = IRECT(0, 0, 200, 40);
    // Twice the size gives twice the width, give or take 2 percent of the smaller width.
    EXPECT_NEAR(canvas.g.MeasureText(style(20), "Probability", box), 2.0f * w10, 0.02f * w10);
    IRECT bold(0, 0, 200, 40);
    EXPECT_GT(canvas.g.MeasureText(style(10, EAlign::Near, EVAlign::Top, "Arial Bold"), "Probability", bold), w10);

    // Liberation Sans has Arial's metrics: "Probability" is about 79.4 units at an em of 17, and an em is
    // the size divided by 1.117 (ascender 1854 and descender 434 of 2048).
    IRECT label(0, 0, 200, 40);
    // The size spans (1854 + 434) / 2048 = 1.117 em, so size 17 has an em of about 15.2 and the
    // word is about 71.1 wide.
    EXPECT_NEAR(canvas.g.MeasureText(style(17), "Probability", label), 79.4f / 1.117f, 1.0f);

    IRECT empty(10, 10, 110, 50);
    // Empty text has no width but still the height of one line, centred in 10..50 and so around
    // 30.
    EXPECT_EQ(canvas.g.MeasureText(style(17, EAlign::Center, EVAlign::Middle), "", empty), 0.0f);
    EXPECT_FLOAT_EQ(empty.H(), 17.0f);
    EXPECT_FLOAT_EQ(empty.MH(), 30.0f);
}

TEST(KitText, MeasuredBoxFollowsTheAlignment)
{
    Canvas canvas;
    struct Case {
        EAlign align;
        EVAlign valign;
        float left;
        float top;
    };
    IRECT probe(0, 0, 200, 100);
    const float w = canvas.g.MeasureText(style(10), "Swing", probe);
    // The box below spans 10..110 by 20..60, with its centre at 60,40. A line of height 10
    // therefore starts at 40 - 5 when centred and at 60 - 10 when at the bottom.
    const Case cases[] = {
        {EAlign::Near, EVAlign::Top, 10, 20},
        {EAlign::Center, EVAlign::Middle, 60 - w / 2, 40 - 5},
        {EAlign::Far, EVAlign::Bottom, 110 - w, 60 - 10},
    };
    for (const Case& c : cases) {
        // A fresh box for each case, as the measurement overwrites it.
        IRECT box(10, 20, 110, 60);
        canvas.g.MeasureText(style(10, c.align, c.valign), "Swing", box);
        EXPECT_NEAR(box.L, c.left, 1e-3f) << int(c.align);
        EXPECT_NEAR(box.T, c.top, 1e-3f) << int(c.valign);
    }
}

TEST(KitText, SizeIsTheAscenderToDescenderHeight)
{
    // Capitals, ascenders and descenders all stay inside the size's box, whatever the alignment.
    for (const EVAlign valign : {EVAlign::Top, EVAlign::Middle, EVAlign::Bottom}) {
        Canvas canvas(300, 100);
        const IRECT r(10, 10, 290, 90);
        // The accented capital reaches high while g, j, p, q and the bar reach low, so both ends
        // of the box are tried.
        canvas.g.DrawText(style(40, EAlign::Near, valign), "\xC3\x89lgjpq(|)", r);
        // In 10..90 a line of 40 starts at 10, at 50 - 20 = 30 or at 90 - 40 = 50.
        const float top = valign == EVAlign::Top ? 10.0f : valign == EVAlign::Middle ? 30.0f : 50.0f;
        const IRECT ink = canvas.ink();
        EXPECT_GE(ink.T, top) << int(valign);
        EXPECT_LE(ink.B, top + 40.0f) << int(valign);
        EXPECT_GT(ink.H(), 30.0f) << int(valign); // the box is used, not a smaller one
    }
}

TEST(KitText, HorizontalAlignmentPlacesTheInk)
{
    struct Case {
        EAlign align;
        float expectedCentre;
    };
    IRECT probe(0, 0, 300, 40);
    for (const Case c : {Case{EAlign::Near, 10.0f}, Case{EAlign::Center, 150.0f}, Case{EAlign::Far, 290.0f}}) {
        Canvas canvas(300, 40);
        const float w = canvas.g.MeasureText(style(20), "Hit", probe);
        canvas.g.DrawText(style(20, c.align, EVAlign::Middle), "Hit", IRECT(10, 0, 290, 40));
        const IRECT ink = canvas.ink();
        // The rectangle spans 10..290, so its centre is 150 and the right edge 290; the measured
        // width gives the rest.
        const float expectedLeft = c.align == EAlign::Near ? 10.0f : c.align == EAlign::Center ? 150.0f - w / 2 : 290.0f - w;
        // Ink rarely begins exactly where the advance does, as glyphs have space at their sides,
        // hence the wide tolerance.
        EXPECT_NEAR(ink.L, expectedLeft, 2.5f) << int(c.align);
        EXPECT_NEAR(ink.R, expectedLeft + w, 2.5f) << int(c.align);
    }
}

TEST(KitText, RotatedTextTurnsClockwiseAboutTheRectangleCentreAndStaysInside)
{
    Canvas canvas(60, 140);
    const IRECT meter(20, 10, 40, 130);
    IText rotated(11, kWhite, "Arial", EAlign::Center, EVAlign::Middle, 90.0f);
    canvas.g.DrawText(rotated, "Shift +12.5", meter);
    const IRECT ink = canvas.ink();
    EXPECT_GE(ink.L, meter.L);
    EXPECT_LE(ink.R, meter.R);
    EXPECT_GE(ink.T, meter.T);
    EXPECT_LE(ink.B, meter.B);
    // Much taller than wide: the line runs down the narrow rectangle.
    EXPECT_GT(ink.H(), 3.0f * ink.W());
    EXPECT_NEAR(ink.MH(), meter.MH(), 3.0f);

    // Clockwise: the first letter ends up at the top, and the tops of the letters face right.
    Canvas first(60, 140);
    // The spaces make the centred line long, with the letter at its start. A clockwise turn brings
    // that start to the top, so the ink ends above the middle.
    first.g.DrawText(rotated, "S           ", meter);
    EXPECT_LT(first.ink().B, meter.MH());
    Canvas dot(60, 140);
    // The apostrophe sits at the top of its line. Turned clockwise that side faces right, so its
    // ink lies right of 30, the middle of the canvas.
    dot.g.DrawText(IText(30, kWhite, "Arial", EAlign::Center, EVAlign::Middle, 90.0f), "'", IRECT(0, 0, 60, 140));
    EXPECT_GT(dot.ink().MW(), 30.0f);
}

TEST(KitText, EmptyTextDrawsNothing)
{
    Canvas canvas;
    canvas.g.DrawText(style(17), "", IRECT(0, 0, 200, 100));
    // Null goes straight to DoDrawText and has to behave like empty text.
    canvas.g.DoDrawText(style(17), nullptr, IRECT(0, 0, 200, 100));
    EXPECT_EQ(canvas.inkedPixels(), 0);
}

TEST(KitText, NamesInOtherScriptsDrawPixels)
{
    // Georgian is not in Liberation Sans; it comes from a fallback font.
    const char* names[] = {
        "\xE1\x83\xA5\xE1\x83\x90\xE1\x83\xA0\xE1\x83\x97\xE1\x83\xA3\xE1\x83\x9A\xE1\x83\x98", // ქართული
        "\xD0\x91\xD0\xB0\xD1\x80\xD0\xB0\xD0\xB1\xD0\xB0\xD0\xBD",                             // Барабан
        "\xCE\xA4\xCF\x8D\xCE\xBC\xCF\x80\xCE\xB1\xCE\xBD\xCE\xBF",                             // Τύμπανο
        "\xD7\xAA\xD7\x95\xD7\xA3",                                                             // תוף
        "\xC3\xB7" "4 \xE2\x86\x94",                                                             // ÷4 ↔
    };
    for (const char* name : names) {
        // A new canvas for each name, so ink from one cannot hide another that draws nothing.
        Canvas canvas;
        canvas.g.DrawText(style(17), name, IRECT(0, 0, 200, 100));
        EXPECT_GT(canvas.inkedPixels(), 20) << name;
    }
}

TEST(KitText, InvalidUtf8IsDrawnReplacedAndNeverOverRead)
{
    Canvas canvas;
    IRECT a(0, 0, 200, 40), b(0, 0, 200, 40);
    const float clean = canvas.g.MeasureText(style(17), "abcd", a);
    // The two invalid bytes add width, so they are replaced by something visible, not dropped. The
    // literal is split because c and d are hex digits and would extend the escape.
    EXPECT_GT(canvas.g.MeasureText(style(17), "ab\xFF\xFE" "cd", b), clean);
    // The first two end in the middle of a character and the third has continuation bytes without
    // a lead byte. Decoding has to stop at the terminator and still draw something.
    for (const std::string& broken : {std::string("Kick\xC3"), std::string("\xE2\x86"), std::string("\x80\x80")}) {
        Canvas drawn;
        drawn.g.DrawText(style(17), broken.c_str(), IRECT(0, 0, 200, 100));
        EXPECT_GT(drawn.inkedPixels(), 0) << broken;
    }
}

} // namespace
