/*
 * Translates one engine MIDI message into a VST3 event by the upper half of its status byte, with
 * the lower half as the channel. Notes get note events and the other channel messages share one
 * helper.
 */
#include "plugin/HostOutputEvents.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"

namespace cpn {
namespace {

using Steinberg::int8;
using Steinberg::uint8;
using Steinberg::Vst::Event;

// VST3 numbers pressure, pitch bend and program change above the 127 MIDI controllers, so the
// controller number is unsigned while the 7-bit values fit a signed byte.
void legacy(Event& out, int controller, int channel, int value, int value2 = 0)
{
    out.type = Event::kLegacyMIDICCOutEvent;
    out.midiCCOut.controlNumber = static_cast<uint8>(controller);
    out.midiCCOut.channel = static_cast<int8>(channel);
    out.midiCCOut.value = static_cast<int8>(value);
    out.midiCCOut.value2 = static_cast<int8>(value2);
}

} // namespace

bool toHostEvent(const MidiEvent& event, Event& out)
{
    out = Event{};
    out.busIndex = 0;
    out.sampleOffset = event.sampleOffset;
    const int channel = event.status & 0x0F;
    const float velocity = static_cast<float>(event.data2) / 127.0f;
    switch (event.status & 0xF0) {
    case 0x90:
        // In MIDI a note-on with velocity 0 ends the note, so it falls through to note-off.
        if (event.data2 > 0) {
            out.type = Event::kNoteOnEvent;
            out.noteOn.channel = static_cast<Steinberg::int16>(channel);
            out.noteOn.pitch = event.data1;
            out.noteOn.velocity = velocity;
            // -1 means no note id; the host matches notes by channel and pitch.
            out.noteOn.noteId = -1;
            return true;
        }
        [[fallthrough]];
    case 0x80:
        out.type = Event::kNoteOffEvent;
        out.noteOff.channel = static_cast<Steinberg::int16>(channel);
        out.noteOff.pitch = event.data1;
        out.noteOff.velocity = velocity;
        out.noteOff.noteId = -1;
        return true;
    case 0xA0:
        legacy(out, Steinberg::Vst::kCtrlPolyPressure, channel, event.data1, event.data2);
        return true;
    case 0xB0:
        legacy(out, event.data1, channel, event.data2);
        return true;
    case 0xC0:
        legacy(out, Steinberg::Vst::kCtrlProgramChange, channel, event.data1);
        return true;
    case 0xD0:
        legacy(out, Steinberg::Vst::kAfterTouch, channel, event.data1);
        return true;
    case 0xE0:
        // The low 7 bits come first: data bytes 0 and 64 give 64 * 128 = 8192, the centre.
        legacy(out, Steinberg::Vst::kPitchBend, channel, event.data1, event.data2);
        return true;
    default:
        return false;
    }
}

} // namespace cpn
