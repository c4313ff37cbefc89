// Writes a state of the test's own for the Ardour round trip: the component state of a plug-in
// instance holding a named kit, two patterns and a history whose current entry is not the newest,
// and the plain value of every parameter, one "index value" line each, for the session's ports.
// Usage: StateChunkWriter <state file> <parameter file>
#include "tests/plugin/ClatterpineProbe.h"
#include "tests/plugin/TestHost.h"

#include "platform/iplug/MakePlug.h"

#include <cstdio>
#include <fstream>

namespace {

void edit(cpn::Editor& editor, bool changed)
{
    if (!changed || !editor.laneEdit(true)) {
        std::fprintf(stderr, "an edit changed nothing\n");
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: StateChunkWriter <state file> <parameter file>\n");
        return 2;
    }
    auto* plugin = static_cast<Clatterpine*>(iplug::MakePlug(iplug::InstanceInfo()));
    cpn::Editor& editor = ClatterpineProbe::editor(*plugin);
    cpn::Document& d = ClatterpineProbe::document(*plugin);

    edit(editor, d.setLaneName(0, "Kick") | d.setLaneName(1, "Snare") | d.setLaneNote(1, 38));
    edit(editor, d.setShownPattern(60) | d.setPatternName("Groove"));
    for (const int step : {0, 4, 8, 12})
        d.setStepOn(0, step, true, 100);
    edit(editor, d.setStepOn(1, 4, true, 90) | d.setStepOn(1, 12, true, 90));
    edit(editor, d.setShownPattern(61) | d.setPatternName("Fill") | d.setStepOn(1, 2, true, 70));
    edit(editor, d.setLaneMuted(5, true) | d.setSwing(20));
    // The host's undo went back one step: the state shows entry 4 of 5.
    plugin->setParamNormalized(0, 4.0 / 1e6);
    editor.zoom = 1.25f;

    cpn::test::MemoryStream stream;
    if (static_cast<Steinberg::Vst::IComponent*>(plugin)->getState(&stream) != Steinberg::kResultOk || d.currentId != 4)
        return 1;
    std::ofstream(argv[1], std::ios::binary).write(reinterpret_cast<const char*>(stream.bytes.data()),
        std::streamsize(stream.bytes.size()));
    std::ofstream params(argv[2]);
    for (int i = 0; i < plugin->NParams(); ++i)
        params << i << ' ' << plugin->GetParam(i)->Value() << '\n';
    plugin->release();
    return params ? 0 : 1;
}
