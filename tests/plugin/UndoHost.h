#pragma once

#include "tests/plugin/ClatterpineProbe.h"
#include "tests/plugin/PluginSession.h"

#include <cstdint>
#include <functional>
#include <vector>

// A plug-in with a component handler that keeps what it was told, and its document and editor to
// drive it as the user does.
class UndoHost {
public:
    UndoHost();
    ~UndoHost();

    // One finished edit, made the way the editor makes one: publish, then one undo step.
    uint32_t edit(const std::function<bool(cpn::Document&)>& change);
    // The host sets a parameter on its main thread.
    void hostSets(int index, double normalised);
    double param(int index) { return plugin.GetParam(index)->Value(); }
    // The component's state as the host asks for it, and given back.
    std::vector<uint8_t> saveState();
    Steinberg::tresult loadState(const std::vector<uint8_t>& bytes);

    PluginSession session;
    cpn::test::ComponentHandler handler;
    Clatterpine& plugin;
    cpn::Document& document;
    cpn::Editor& editor;
};
