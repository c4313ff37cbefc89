// What the Ardour window test needs to know of the editor: where a cell is, and whether a saved state
// has a step on.
// Usage: EditorProbe cell <lane> <step>                prints the cell's centre, in pixels of a new window at zoom 1
//        EditorProbe step <state file> <lane> <step>   prints "on" or "off" for the step of the state's shown pattern,
//                                                      and the state's zoom in per cent
#include "tests/plugin/ClatterpineProbe.h"
#include "tests/plugin/TestHost.h"

#include "platform/iplug/MakePlug.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: EditorProbe cell <lane> <step> | step <state file> <lane> <step>\n");
    return 2;
}

int printCell(Clatterpine& plugin, int lane, int step)
{
    const cpn::Editor& editor = ClatterpineProbe::editor(plugin);
    const int height = cpn::windowHeight(editor.metrics, ClatterpineProbe::document(plugin).project.visibleLanes);
    const cpn::Rect cell = editor.layout(985.0f, float(height)).cell(lane, step);
    std::printf("%d %d\n", int(cell.x + cell.width / 2), int(cell.y + cell.height / 2));
    return 0;
}

int printStep(Clatterpine& plugin, const char* stateFile, int lane, int step)
{
    std::ifstream in(stateFile, std::ios::binary);
    cpn::test::MemoryStream stream(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    if (static_cast<Steinberg::Vst::IComponent&>(plugin).setState(&stream) != Steinberg::kResultOk) {
        std::fprintf(stderr, "the state was refused\n");
        return 1;
    }
    const cpn::Project& project = ClatterpineProbe::document(plugin).project;
    const bool on = project.patterns[size_t(project.shownPattern)].lanes[size_t(lane)].steps[size_t(step)].on != 0;
    std::printf("%s %d\n", on ? "on" : "off", int(ClatterpineProbe::editor(plugin).zoom * 100.0f + 0.5f));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    auto* plugin = static_cast<Clatterpine*>(iplug::MakePlug(iplug::InstanceInfo()));
    int result = 0;
    if (argc == 4 && std::string(argv[1]) == "cell")
        result = printCell(*plugin, std::atoi(argv[2]), std::atoi(argv[3]));
    else if (argc == 5 && std::string(argv[1]) == "step")
        result = printStep(*plugin, argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    else
        result = usage();
    plugin->release();
    return result;
}
