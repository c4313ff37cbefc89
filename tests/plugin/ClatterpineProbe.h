/*
 * Lets the tests read the event and parameter queues of a Clatterpine and reach its engine,
 * document and editor directly, by references into the live plug-in that must not outlive it.
 */
#pragma once

#include "plugin/Clatterpine.h"

// The tests' look at what the plug-in queued for the engine.
struct ClatterpineProbe {
    static int midiInCount(const Clatterpine& plugin) { return plugin.mMidiInCount; }
    // The index is not checked here; keep it below midiInCount, as older entries may lie beyond.
    static const cpn::MidiEvent& midiIn(const Clatterpine& plugin, int i) { return plugin.mMidiIn[size_t(i)]; }
    static int paramChangeCount(const Clatterpine& plugin) { return plugin.mParamChangeCount; }
    static const cpn::ParamChange& paramChange(const Clatterpine& plugin, int i)
    {
        return plugin.mParamChanges[size_t(i)];
    }
    static cpn::Engine& engine(Clatterpine& plugin) { return plugin.mEngine; }
    static const cpn::Document& document(const Clatterpine& plugin) { return plugin.mDocument; }
    static cpn::Document& document(Clatterpine& plugin) { return plugin.mDocument; }
    static const cpn::Editor& editor(const Clatterpine& plugin) { return plugin.mEditor; }
    static cpn::Editor& editor(Clatterpine& plugin) { return plugin.mEditor; }
};
