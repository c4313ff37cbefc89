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
    plugin.setComponentHandler(nullptr);
}

uint32_t UndoHost::edit(const std::function<bool(cpn::Document&)>& change)
{
    EXPECT_TRUE(editor.laneEdit(change(document)));
    return document.currentId;
}

void UndoHost::hostSets(int index, double normalised)
{
    EXPECT_EQ(plugin.setParamNormalized(Steinberg::Vst::ParamID(index), normalised), Steinberg::kResultOk);
}
