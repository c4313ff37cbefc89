#include "engine/Engine.h"
#include "engine/PatternExport.h"
#include "tests/model/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace cpn {
namespace {

using Row = std::vector<std::string>;

// Debian's midicsv prints one event a line: track, tick, type, fields.
std::vector<Row> readWithMidicsv(const std::vector<uint8_t>& bytes)
{
    const testing_support::ScratchFolder scratch;
    const std::string path = scratch.file("clip.mid");
    testing_support::writeBytes(path, std::string(bytes.begin(), bytes.end()));
    std::FILE* pipe = popen(("midicsv '" + path + "'").c_str(), "r");
    std::vector<Row> rows;
    if (!pipe)
        return rows;
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    EXPECT_EQ(0, pclose(pipe)) << "midicsv failed";
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        Row row;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');)
            row.push_back(field.substr(field.find_first_not_of(' ')));
        rows.push_back(row);
    }
    return rows;
}

std::vector<Row> rowsOfType(const std::vector<Row>& rows, const std::string& type)
{
    std::vector<Row> out;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(out),
                 [&](const Row& r) { return r.size() > 2 && r[2] == type; });
    return out;
}

Project groove()
{
    Project project;
    project.visibleLanes = 3;
    project.midiChannel = 16;
    project.swing = 30;
    project.lanes[1].shiftMs = 7.0;
    project.lanes[2].shiftMs = -12.0;
    Pattern& p = project.patterns[20];
    p.name = "Groove";
    for (int s : {0, 4, 8, 12})
        p.lanes[0].steps[size_t(s)].on = 1;
    p.lanes[0].steps[12] = {1, 100, 100, 3, 40, 120, 1};
    p.lanes[1] = {6, Speed::Mul3_2, Direction::PingPong, {}};
    p.lanes[1].steps[1] = {1, 90, 50, 1, 128, 128, 1};
    p.lanes[1].steps[3] = {1, 70, 100, 2, 128, 128, 1};
    p.lanes[2] = {3, Speed::Div2, Direction::Reverse, {}};
    p.lanes[2].steps[0] = {1, 110, 100, 1, 128, 128, 2};
    return project;
}

TEST(MidiFileReadBack, MidicsvReadsEveryNote)
{
    const Project project = groove();
    const ClipRender clip = Engine::renderPattern(project, 20, {133.0, 6, 8});
    ASSERT_GT(clip.notes.size(), 100u);
    const std::vector<Row> rows = readWithMidicsv(exportPatternMidi(project, 20, 133.0, 6, 8, false));
    ASSERT_FALSE(rows.empty());

    EXPECT_EQ((Row{"0", "0", "Header", "1", "2", "960"}), rows.front());
    EXPECT_EQ((std::vector<Row>{{"1", "0", "Time_signature", "6", "3", "24", "8"}}), rowsOfType(rows, "Time_signature"));
    EXPECT_EQ((std::vector<Row>{{"1", "0", "Tempo", "451128"}}), rowsOfType(rows, "Tempo"));
    EXPECT_EQ((std::vector<Row>{{"1", "0", "Title_t", "\"Groove\""}, {"2", "0", "Title_t", "\"Groove\""}}),
              rowsOfType(rows, "Title_t"));
    const std::string end = std::to_string(clip.lengthTicks);
    EXPECT_EQ((std::vector<Row>{{"1", end, "End_track"}, {"2", end, "End_track"}}), rowsOfType(rows, "End_track"));

    std::vector<Row> ons;
    std::vector<std::tuple<int64_t, std::string>> offs;
    for (const ClipNote& n : clip.notes) {
        ons.push_back({"2", std::to_string(n.start), "Note_on_c", "15", std::to_string(n.note),
                       std::to_string(n.velocity)});
        offs.emplace_back(n.end, std::to_string(n.note));
    }
    EXPECT_EQ(ons, rowsOfType(rows, "Note_on_c"));

    std::vector<std::tuple<int64_t, std::string>> readOffs;
    for (const Row& r : rowsOfType(rows, "Note_off_c")) {
        EXPECT_EQ("15", r[3]);
        readOffs.emplace_back(std::stoll(r[1]), r[4]);
    }
    std::sort(offs.begin(), offs.end());
    std::sort(readOffs.begin(), readOffs.end());
    EXPECT_EQ(offs, readOffs);
}

} // namespace
} // namespace cpn
