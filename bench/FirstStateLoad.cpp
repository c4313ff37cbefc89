// One setState in a process of its own: the first load a host asks for meets memory that no load has touched
// yet. Reads the state from the file its argument names and prints how many nanoseconds the call took.
#include "tests/plugin/TestHost.h"

#include "platform/iplug/MakePlug.h"
#include "plugin/Clatterpine.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::ifstream file(argv[1], std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    cpn::test::MemoryStream stream(std::move(bytes));
    auto* plugin = static_cast<Clatterpine*>(iplug::MakePlug(iplug::InstanceInfo()));
    const auto start = std::chrono::steady_clock::now();
    const Steinberg::tresult result = static_cast<Steinberg::Vst::IComponent&>(*plugin).setState(&stream);
    const auto taken = std::chrono::steady_clock::now() - start;
    plugin->release();
    if (result != Steinberg::kResultOk)
        return 1;
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(taken).count()));
    return 0;
}
