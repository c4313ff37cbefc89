/*
 * Runs a plug-in with a component handler attached and turns test steps into the calls a user or
 * host would cause. Edits go through the editor, while parameters and state go through the
 * plug-in's VST3 interfaces.
 */
#include "tests/plugin/UndoHost.h"

#include <gtest/gtest.h>

UndoHost::UndoHost()
    : plugin(session.plugin()),
      document(ClatterpineProbe::document(plugin)),
      editor(ClatterpineProbe::editor(plugin))
{
    EXPECT_EQ(plugin.setComponentHandler(&handler), Steinberg::kResultOk);
}

UndoHost::~UndoHost()
{
    // Members are destroyed in reverse order, so the handler goes before the session; detaching it
    // keeps the plug-in from holding a dead pointer.
    plugin.setComponentHandler(nullptr);
}

uint32_t UndoHost::edit(const std::function<bool(cpn::Document&)>& change)
{
    // The change runs first and its result is passed on; a false result from laneEdit fails the
    // test.
    EXPECT_TRUE(editor.laneEdit(change(document)));
    return document.currentId;
}

void UndoHost::hostSets(int index, double normalised)
{
    EXPECT_EQ(plugin.setParamNormalized(Steinberg::Vst::ParamID(index), normalised), Steinberg::kResultOk);
}

std::vector<uint8_t> UndoHost::saveState()
{
    cpn::test::MemoryStream stream;
    // The cast picks the component's state, as the edit controller interface has a getState() of
    // its own.
    EXPECT_EQ(static_cast<Steinberg::Vst::IComponent&>(plugin).getState(&stream), Steinberg::kResultOk);
    return stream.bytes;
}

Steinberg::tresult UndoHost::loadState(const std::vector<uint8_t>& bytes)
{
    cpn::test::MemoryStream stream(bytes);
    // The result is returned unchecked, so a test can also load state that should be refused.
    return static_cast<Steinberg::Vst::IComponent&>(plugin).setState(&stream);
}
