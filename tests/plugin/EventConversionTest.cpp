// The tables by which host events and parameter points become engine records, and engine
// output becomes host events.
#include "tests/plugin/ClatterpineProbe.h"
#include "tests/plugin/PluginSession.h"

#include "platform/iplug/HostMidi.h"
#include "plugin/HostOutputEvents.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace cpn::test;

namespace {

// Stands for a broken value from the host; the conversions are expected to turn it into 0.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Brings the message into the type that the expected values use, so that one comparison covers
// offset, status and both data bytes.
OutMidi fromMsg(const iplug::IMidiMsg& msg)
{
    return {msg.mOffset, msg.mStatus, msg.mData1, msg.mData2};
}

// Velocity and pressure are clamped to 0..1, scaled by 127 and rounded: 0.5 gives 63.5 and so 64,
// 0.25 gives 31.75 and so 32. Pitch is clamped to 0..127, whereas the channel keeps only its low
// four bits, so 17 becomes 1. The sample offset passes through even when negative.
TEST(EventConversion, HostEventsBecomeMidi)
{
    Event data{};
    // A type with no MIDI counterpart in this conversion, which has to be refused.
    data.type = Event::kDataEvent;
    struct Case {
        const char* name;
        Event event;
        bool taken;
        OutMidi midi;
    };
    const Case cases[] = {
        {"note-on", noteOn(5, 2, 40, 0.5f), true, {5, 0x92, 40, 64}},
        {"velocity 0 stays a note-on", noteOn(0, 0, 40, 0.0f), true, {0, 0x90, 40, 0}},
        {"velocity just above 0 rounds to 0", noteOn(0, 0, 40, 0.003f), true, {0, 0x90, 40, 0}},
        {"velocity above 1", noteOn(0, 0, 40, 1.5f), true, {0, 0x90, 40, 127}},
        {"velocity below 0", noteOn(0, 0, 40, -0.5f), true, {0, 0x90, 40, 0}},
        {"velocity not a number", noteOn(0, 0, 40, float(kNaN)), true, {0, 0x90, 40, 0}},
        {"pitch above 127", noteOn(0, 0, 200, 1.0f), true, {0, 0x90, 127, 127}},
        {"pitch below 0", noteOn(0, 0, -3, 1.0f), true, {0, 0x90, 0, 127}},
        {"channel's low bits", noteOn(0, 17, 40, 1.0f), true, {0, 0x91, 40, 127}},
        {"note-off keeps its velocity", noteOff(7, 9, 41, 0.25f), true, {7, 0x89, 41, 32}},
        {"polyphonic pressure", polyPressure(-5, 3, 42, 1.0f), true, {-5, 0xA3, 42, 127}},
        {"other event types", data, false, {}},
    };
    for (const Case& c : cases) {
        iplug::IMidiMsg msg;
        ASSERT_EQ(iplug::midiFromHostEvent(c.event, msg), c.taken) << c.name;
        // The message is compared only when the event was taken; after a refusal its content is
        // not specified.
        if (c.taken) {
            EXPECT_EQ(fromMsg(msg), c.midi) << c.name;
        }
    }
}

// An ID is split by its distance from 65538: the quotient by 130 is the channel, the remainder the
// controller. 2079 is 15 * 130 + 129, the pitch bend of channel 15 and the last proxy; 2080 would
// be a seventeenth channel and is refused.
TEST(EventConversion, ProxyPointsBecomeMidi)
{
    struct Case {
        const char* name;
        ParamID id;
        double value;
        bool taken;
        OutMidi midi;
    };
    // Pitch bend spreads over 14 bits, low seven first: 0.5 of 16383 rounds to 8192, which is 0
    // and 64. Channel pressure has one data byte, so its second stays 0.
    const Case cases[] = {
        {"control change", 65538 + 130 * 2 + 7, 0.5, true, {4, 0xB2, 7, 64}},
        {"controller 0 of channel 0", 65538, 1.0, true, {4, 0xB0, 0, 127}},
        {"channel pressure", 65538 + 130 * 15 + 128, 0.25, true, {4, 0xDF, 32, 0}},
        {"pitch bend top", 65538 + 129, 1.0, true, {4, 0xE0, 127, 127}},
        {"pitch bend centre", 65538 + 129, 0.5, true, {4, 0xE0, 0, 64}},
        {"pitch bend bottom", 65538 + 129, 0.0, true, {4, 0xE0, 0, 0}},
        {"value not a number", 65538 + 1, kNaN, true, {4, 0xB0, 1, 0}},
        {"last proxy", 65538 + 2079, 1.0, true, {4, 0xEF, 127, 127}},
        {"beyond the proxies", 65538 + 2080, 1.0, false, {}},
        {"below the proxies", 65537, 1.0, false, {}},
    };
    for (const Case& c : cases) {
        iplug::IMidiMsg msg;
        ASSERT_EQ(iplug::midiFromProxyPoint(c.id, 4, c.value, msg), c.taken) << c.name;
        if (c.taken) {
            EXPECT_EQ(fromMsg(msg), c.midi) << c.name;
        }
    }
}

// Notes become note events; the remaining channel messages travel as legacy controller events, and
// system messages or a byte without a status are refused.
TEST(EventConversion, EngineOutputBecomesHostEvents)
{
    struct Case {
        const char* name;
        cpn::MidiEvent midi;
        bool sent;
        uint16 type;
        int controller; // legacy events only
        int value;
        int value2;
    };
    // In a legacy event the meaning of the two values depends on the controller number: polyphonic
    // pressure carries the pitch and then the pressure, pitch bend the low and then the high seven
    // bits, and a plain controller only its value.
    const Case cases[] = {
        {"note-on", {5, 0x93, 40, 100}, true, Event::kNoteOnEvent, 0, 0, 0},
        {"note-on with velocity 0 is a note-off", {5, 0x93, 40, 0}, true, Event::kNoteOffEvent, 0, 0, 0},
        {"note-off", {5, 0x83, 40, 64}, true, Event::kNoteOffEvent, 0, 0, 0},
        {"polyphonic pressure", {5, 0xA3, 40, 17}, true, Event::kLegacyMIDICCOutEvent, kCtrlPolyPressure, 40, 17},
        {"control change", {5, 0xB3, 7, 99}, true, Event::kLegacyMIDICCOutEvent, 7, 99, 0},
        {"program change", {5, 0xC3, 12, 0}, true, Event::kLegacyMIDICCOutEvent, kCtrlProgramChange, 12, 0},
        {"channel pressure", {5, 0xD3, 33, 0}, true, Event::kLegacyMIDICCOutEvent, kAfterTouch, 33, 0},
        {"pitch bend", {5, 0xE3, 5, 80}, true, Event::kLegacyMIDICCOutEvent, kPitchBend, 5, 80},
        {"system exclusive", {5, 0xF0, 1, 2}, false, 0, 0, 0, 0},
        {"clock", {5, 0xF8, 0, 0}, false, 0, 0, 0, 0},
        {"no status", {5, 0x40, 1, 2}, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that nothing from the case before can satisfy a check.
        Event e{};
        ASSERT_EQ(cpn::toHostEvent(c.midi, e), c.sent) << c.name;
        if (!c.sent)
            continue;
        EXPECT_EQ(e.type, c.type) << c.name;
        EXPECT_EQ(e.busIndex, 0) << c.name;
        EXPECT_EQ(e.sampleOffset, 5) << c.name;
        EXPECT_EQ(e.ppqPosition, 0.0) << c.name;
        EXPECT_EQ(e.flags, 0) << c.name;
        if (e.type == Event::kNoteOnEvent) {
            EXPECT_EQ(e.noteOn.channel, 3);
            EXPECT_EQ(e.noteOn.pitch, 40);
            EXPECT_FLOAT_EQ(e.noteOn.velocity, 100.0f / 127.0f);
            // -1 means that the note has no ID, so it is identified by its channel and pitch.
            EXPECT_EQ(e.noteOn.noteId, -1);
            EXPECT_EQ(e.noteOn.length, 0);
            EXPECT_EQ(e.noteOn.tuning, 0.0f);
        } else if (e.type == Event::kNoteOffEvent) {
            EXPECT_EQ(e.noteOff.channel, 3) << c.name;
            EXPECT_EQ(e.noteOff.pitch, 40) << c.name;
            // Two cases arrive here: a real note-off keeps its velocity of 64, while a note-on
            // with velocity 0 yields a release velocity of 0.
            EXPECT_FLOAT_EQ(e.noteOff.velocity, c.midi.status == 0x83 ? 64.0f / 127.0f : 0.0f) << c.name;
            EXPECT_EQ(e.noteOff.noteId, -1) << c.name;
        } else {
            EXPECT_EQ(e.midiCCOut.controlNumber, c.controller) << c.name;
            EXPECT_EQ(e.midiCCOut.channel, 3) << c.name;
            EXPECT_EQ(e.midiCCOut.value, c.value) << c.name;
            EXPECT_EQ(e.midiCCOut.value2, c.value2) << c.name;
        }
    }
}

// Parameter 1 is swing, 2 to 17 are the mutes and 18 to 33 the solos of the 16 lanes; they give
// kinds 0, 1 and 2. Lanes count from 0 in the record, so parameter 20 is lane 20 - 18 = 2, called
// lane 3 in the case name.
TEST(EventConversion, SwingMuteAndSoloPointsBecomeParamChanges)
{
    struct Case {
        const char* name;
        int parameter;
        int offset;
        double value;
        bool queued;
        cpn::ParamChange change;
    };
    // Swing becomes a whole number from 0 to 100, so 0.333 gives 33 and 1.7 is held at 100. Mute
    // and solo switch on from exactly 0.5. A negative offset is moved to 0 here, unlike in the
    // MIDI conversion.
    const Case cases[] = {
        {"swing rounds to its step", 1, 7, 0.333, true, {7, 0, 0, 33}},
        {"swing at the top", 1, 7, 1.0, true, {7, 0, 0, 100}},
        {"swing beyond the range", 1, 7, 1.7, true, {7, 0, 0, 100}},
        {"swing not a number", 1, 7, kNaN, true, {7, 0, 0, 0}},
        {"mute of lane 1 at one half", 2, 7, 0.5, true, {7, 1, 0, 1}},
        {"mute below one half", 2, 7, 0.49, true, {7, 1, 0, 0}},
        {"mute of lane 16", 17, 7, 1.0, true, {7, 1, 15, 1}},
        {"solo of lane 3", 20, 7, 1.0, true, {7, 2, 2, 1}},
        {"solo of lane 16", 33, 7, 0.9, true, {7, 2, 15, 1}},
        {"negative offset", 1, -5, 0.5, true, {0, 0, 0, 50}},
        {"the edit parameter", 0, 7, 0.5, false, {}},
        {"beyond the parameters", 34, 7, 0.5, false, {}},
    };
    for (const Case& c : cases) {
        // A new session for each case starts with an empty queue, so the record to check is at
        // index 0.
        PluginSession session;
        session.plugin().addParamChange(c.parameter, c.offset, c.value);
        ASSERT_EQ(ClatterpineProbe::paramChangeCount(session.plugin()), c.queued ? 1 : 0) << c.name;
        if (!c.queued)
            continue;
        const cpn::ParamChange& change = ClatterpineProbe::paramChange(session.plugin(), 0);
        EXPECT_EQ(change.sampleOffset, c.change.sampleOffset) << c.name;
        EXPECT_EQ(change.kind, c.change.kind) << c.name;
        EXPECT_EQ(change.lane, c.change.lane) << c.name;
        EXPECT_EQ(change.value, c.change.value) << c.name;
    }
}

// A host may hand back the normalised value as float or double, and neither is exact: 0.29 * 100
// comes out just below 29 in both, so truncating instead of rounding would turn 29 into 28.
TEST(EventConversion, EverySwingValueSurvivesTheHostsNormalisedValue)
{
    PluginSession session;
    for (int swing = 0; swing <= 100; ++swing) {
        session.plugin().addParamChange(1, 0, double(float(swing / 100.0)));
        session.plugin().addParamChange(1, 0, swing / 100.0);
    }
    // 101 values, each added twice. Points at the same offset must not be merged, or the indices
    // below would no longer match.
    ASSERT_EQ(ClatterpineProbe::paramChangeCount(session.plugin()), 202);
    for (int swing = 0; swing <= 100; ++swing) {
        // The float point of each value was added first, so it has the even index and the double
        // point the odd one after it.
        EXPECT_EQ(ClatterpineProbe::paramChange(session.plugin(), 2 * swing).value, swing) << "as float";
        EXPECT_EQ(ClatterpineProbe::paramChange(session.plugin(), 2 * swing + 1).value, swing) << "as double";
    }
}

} // namespace
