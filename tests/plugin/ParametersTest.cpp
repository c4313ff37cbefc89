// The host-facing parameters: the list, their conversions and the MIDI mapping.
#include "tests/plugin/PluginSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace cpn::test;

namespace {

// Ids follow the list index up to 33 and then jump: index 34 carries id 65536, so index and id
// cannot stand in for each other from there on.
constexpr ParamID kBypass = 65536;

// Keeps the low byte of each 16-bit unit, so it is exact for ASCII text alone. It reads up to the
// terminating zero, which the text must have.
std::string utf8(const char16* text)
{
    std::string out;
    for (; *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

std::u16string utf16(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

TEST(Parameters, ListAsTheHostReadsIt)
{
    PluginSession session;
    IEditController& controller = session.plugin();
    // The edit id, swing, 16 mutes and 16 solos make 34. One bypass and 16 channels of 130 MIDI
    // proxies follow, 2115 entries in total.
    ASSERT_EQ(controller.getParameterCount(), 34 + 1 + 16 * 130);

    struct Case {
        int index;
        ParamID id;
        std::string title;
        std::string units;
        int32 steps;
        int32 flags;
    };
    const int32 automate = ParameterInfo::kCanAutomate;
    // Proxy ids start at 65538 and run channel by channel in rows of 130, so "MIDI CC 15|129" sits
    // 15 * 130 + 129 = 2079 places after the first.
    const Case cases[] = {
        {0, 0, "Edit (internal, do not automate)", "", 1000000, automate},
        {1, 1, "Swing", "%", 100, automate},
        {2, 2, "Mute 1", "", 1, automate},
        {17, 17, "Mute 16", "", 1, automate},
        {18, 18, "Solo 1", "", 1, automate},
        {20, 20, "Solo 3", "", 1, automate},
        {33, 33, "Solo 16", "", 1, automate},
        {34, kBypass, "Bypass", "", 1, automate | ParameterInfo::kIsBypass},
        {35, 65538, "MIDI CC 0|0", "", 0, ParameterInfo::kIsReadOnly | ParameterInfo::kIsHidden},
        {35 + 2079, 65538 + 2079, "MIDI CC 15|129", "", 0, ParameterInfo::kIsReadOnly | ParameterInfo::kIsHidden},
    };
    for (const Case& c : cases) {
        ParameterInfo info;
        ASSERT_EQ(controller.getParameterInfo(c.index, info), kResultOk) << c.index;
        EXPECT_EQ(info.id, c.id) << c.index;
        EXPECT_EQ(utf8(info.title), c.title) << c.index;
        EXPECT_EQ(utf8(info.units), c.units) << c.index;
        EXPECT_EQ(info.stepCount, c.steps) << c.index;
        EXPECT_EQ(info.flags, c.flags) << c.index;
        EXPECT_EQ(info.defaultNormalizedValue, 0.0) << c.index;
        EXPECT_EQ(controller.getParamNormalized(c.id), 0.0) << "a new instance starts at 0: " << c.index;
    }
    ParameterInfo info;
    // 35 + 2080 = 2115 is the first index past the end.
    EXPECT_NE(controller.getParameterInfo(35 + 2080, info), kResultOk);
    EXPECT_NE(controller.getParameterInfo(-1, info), kResultOk);
}

TEST(Parameters, EveryHistoryIdAndSwingSurvivesTheNormalisedValue)
{
    PluginSession session;
    IEditController& controller = session.plugin();
    // Misses are counted rather than checked one by one, so a broken conversion gives two failures
    // and not up to a million.
    int wrongAsDouble = 0;
    int wrongAsFloat = 0;
    for (int id = 0; id <= 1000000; ++id) {
        const double normalised = controller.plainParamToNormalized(0, id);
        wrongAsDouble += controller.normalizedParamToPlain(0, normalised) != id;
        // A float near 1 is off by at most about 3e-8, which is 0.03 of a step out of 1000000.
        // Rounding to the nearest step recovers the id, while truncation could land one below it.
        wrongAsFloat += controller.normalizedParamToPlain(0, double(float(normalised))) != id;
    }
    EXPECT_EQ(wrongAsDouble, 0);
    EXPECT_EQ(wrongAsFloat, 0);
    for (int swing = 0; swing <= 100; ++swing) {
        // 29 / 100.0 * 100 comes out just under 29 in binary, so swing too depends on rounding
        // rather than cutting off.
        EXPECT_EQ(controller.normalizedParamToPlain(1, swing / 100.0), swing);
        EXPECT_EQ(controller.normalizedParamToPlain(1, double(float(swing / 100.0))), swing);
    }
}

TEST(Parameters, ValuesTheHostSetsAreStoredOnTheirStep)
{
    struct Case {
        ParamID id;
        double normalised;
        double plain;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Out-of-range input is clamped (1.5 gives 1000000, -0.5 gives 0) and NaN becomes 0. Switches
    // round to the nearer end: 0.5 is on, 0.49 is off.
    const Case cases[] = {
        {0, 249 / 1e6, 249},  {0, 251 / 1e6, 251},          {0, 489 / 1e6, 489},   {0, double(float(493 / 1e6)), 493},
        {0, 0.999999, 999999}, {0, 1.0, 1000000},           {0, 1.5, 1000000},     {0, -0.5, 0},
        {0, nan, 0},          {1, double(float(0.29)), 29}, {1, 0.57, 57},         {1, 0.58, 58},
        {2, 0.5, 1},          {2, 0.49, 0},                 {kBypass, 0.7, 1},
    };
    for (const Case& c : cases) {
        // A new instance for each case keeps a value stored by one case from satisfying the next.
        PluginSession session;
        IEditController& controller = session.plugin();
        ASSERT_EQ(controller.setParamNormalized(c.id, c.normalised), kResultOk);
        EXPECT_EQ(controller.normalizedParamToPlain(c.id, controller.getParamNormalized(c.id)), c.plain)
            << c.id << " at " << c.normalised;
    }
}

TEST(Parameters, PointsTheHostSendsAreStoredOnTheirStep)
{
    const int ids[] = {0, 249, 251, 489, 493, 999999, 1000000};
    PluginSession session;
    Block block(32);
    for (int id : ids) {
        // The detour through float mimics a host that keeps automation in single precision. Since
        // process() empties the changes, each round delivers exactly one point, and the same
        // instance has to replace the value of the round before.
        block.changes.add(0, 3, double(float(id / 1e6)));
        session.process(block);
        EXPECT_EQ(session.plugin().GetParam(0)->Int(), id);
    }
}

TEST(Parameters, ShownValues)
{
    struct Case {
        ParamID id;
        double normalised;
        std::string shown;
    };
    // Values between steps show the step they round to: 0.333 of swing's 100 steps reads "33", and
    // 0.6 of a switch reads "on". A proxy at full scale reads as the MIDI value 127.
    const Case cases[] = {
        {0, 7e-6, "7"}, {1, 0.333, "33"}, {2, 1.0, "on"}, {2, 0.0, "off"}, {33, 0.6, "on"}, {kBypass, 1.0, "on"},
        {65538 + 7, 1.0, "127"},
    };
    PluginSession session;
    IEditController& controller = session.plugin();
    for (const Case& c : cases) {
        String128 text;
        ASSERT_EQ(controller.getParamStringByValue(c.id, c.normalised, text), kResultOk);
        EXPECT_EQ(utf8(text), c.shown) << c.id;
    }
    struct Typed {
        ParamID id;
        std::string text;
        bool read;
        double normalised;
    };
    // A number above the range is accepted and clamped, so "250" ends at 100 %, which is 1.0. Text
    // that is neither a number nor a known word must be refused.
    const Typed typed[] = {
        {1, "57", true, 0.57}, {1, "250", true, 1.0}, {2, "on", true, 1.0}, {2, "off", true, 0.0},
        {2, "1", true, 1.0},   {1, "swing", false, 0.0},
    };
    for (const Typed& t : typed) {
        std::u16string text = utf16(t.text);
        // -1.0 lies outside the normalised range, so a call that reports success without writing
        // the value cannot pass for "off", which is 0.0.
        ParamValue value = -1.0;
        EXPECT_EQ(controller.getParamValueByString(t.id, text.data(), value) == kResultOk, t.read) << t.text;
        if (t.read) {
            EXPECT_DOUBLE_EQ(value, t.normalised) << t.text;
        }
    }
}

TEST(Parameters, MidiMappingNamesTheProxies)
{
    struct Case {
        int32 bus;
        int16 channel;
        CtrlNumber number;
        bool mapped;
        ParamID id;
    };
    // Channel 3, number 128 gives 65538 + 3 * 130 + 128 = 66056, and the last proxy is 65538 +
    // 2079 = 67617. The refused cases step just outside each range: bus 1, channels 16 and -1,
    // numbers 130 and -1.
    const Case cases[] = {
        {0, 0, 0, true, 65538},       {0, 0, 7, true, 65545},        {0, 3, 128, true, 65538 + 390 + 128},
        {0, 15, 129, true, 67617},    {1, 0, 7, false, 0},           {0, 16, 7, false, 0},
        {0, -1, 7, false, 0},         {0, 0, 130, false, 0},         {0, 0, -1, false, 0},
    };
    PluginSession session;
    IMidiMapping& mapping = session.plugin();
    for (const Case& c : cases) {
        ParamID id = 0;
        const tresult result = mapping.getMidiControllerAssignment(c.bus, c.channel, c.number, id);
        EXPECT_EQ(result == kResultOk, c.mapped) << c.bus << "/" << c.channel << "/" << c.number;
        if (c.mapped) {
            EXPECT_EQ(id, c.id);
        }
    }
}

} // namespace
