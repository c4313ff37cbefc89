#pragma once

#include "tests/plugin/ClatterpineProbe.h"
#include "tests/plugin/PluginSession.h"

#include <functional>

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

    PluginSession session;
    cpn::test::ComponentHandler handler;
    Clatterpine& plugin;
    cpn::Document& document;
    cpn::Editor& editor;
};
