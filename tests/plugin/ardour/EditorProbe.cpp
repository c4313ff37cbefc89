// What the Ardour window test needs to know of the editor: where a cell or a lane's name is, whether a
// saved state has a step on, and a lane's name in it.
// Usage: EditorProbe cell <lane> <step>                prints the cell's centre, in pixels of a new window at zoom 1
//        EditorProbe name <lane>                       prints the centre of the lane's name, as cell does
//        EditorProbe step <state file> <lane> <step>   prints "on" or "off" for the step of the state's shown pattern,
//                                                      and the state's zoom in per cent
//        EditorProbe name <state file> <lane>          prints the lane's name in the state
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

cpn::GridLayout newWindowLayout(Clatterpine& plugin)
{
    const cpn::Editor& editor = ClatterpineProbe::editor(plugin);
    const int height = cpn::windowHeight(editor.metrics, ClatterpineProbe::document(plugin).project.visibleLanes);
    return editor.layout(985.0f, float(height));
}

int printCentre(const cpn::Rect& item)
{
    std::printf("%d %d\n", int(item.x + item.width / 2), int(item.y + item.height / 2));
    return 0;
}

bool loadState(Clatterpine& plugin, const char* stateFile)
{
    std::ifstream in(stateFile, std::ios::binary);
    cpn::test::MemoryStream stream(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    if (static_cast<Steinberg::Vst::IComponent&>(plugin).setState(&stream) == Steinberg::kResultOk)
        return true;
    std::fprintf(stderr, "the state was refused\n");
    return false;
}

int printStep(Clatterpine& plugin, const char* stateFile, int lane, int step)
{
    if (!loadState(plugin, stateFile))
        return 1;
    const cpn::Project& project = ClatterpineProbe::document(plugin).project;
    const bool on = project.patterns[size_t(project.shownPattern)].lanes[size_t(lane)].steps[size_t(step)].on != 0;
    std::printf("%s %d\n", on ? "on" : "off", int(ClatterpineProbe::editor(plugin).zoom * 100.0f + 0.5f));
    return 0;
}

int printName(Clatterpine& plugin, const char* stateFile, int lane)
{
    if (!loadState(plugin, stateFile))
        return 1;
    std::printf("%s\n", ClatterpineProbe::document(plugin).project.lanes[size_t(lane)].name.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    auto* plugin = static_cast<Clatterpine*>(iplug::MakePlug(iplug::InstanceInfo()));
    int result = 0;
    const std::string command = argc > 1 ? argv[1] : "";
    if (argc == 4 && command == "cell")
        result = printCentre(newWindowLayout(*plugin).cell(std::atoi(argv[2]), std::atoi(argv[3])));
    else if (argc == 3 && command == "name")
        result = printCentre(newWindowLayout(*plugin).laneItem(std::atoi(argv[2]), cpn::LaneItem::Name));
    else if (argc == 5 && command == "step")
        result = printStep(*plugin, argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    else if (argc == 4 && command == "name")
        result = printName(*plugin, argv[2], std::atoi(argv[3]));
    else
        result = usage();
    plugin->release();
    return result;
}
