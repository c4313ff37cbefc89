#include "model/Document.h"
#include "model/ProjectTextReader.h"
#include "model/ProjectTextWriter.h"
#include "model/Settings.h"
#include "model/json/Parse.h"
#include "tests/model/FullProject.h"
#include "tests/model/NamedCase.h"
#include "tests/model/ScratchFolder.h"
#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include <unistd.h>

namespace cpn {
namespace {

constexpr size_t kSixteenMiB = size_t(16) << 20;

// The most bytes held at once while run ran, beyond what was held before it.
size_t peakOf(const std::function<void()>& run)
{
    const size_t before = test::liveBytes();
    test::restartPeak();
    run();
    return test::peakBytes() - before;
}

// A text of about `bytes` bytes: head, then item repeated with commas between, then tail.
std::string repeatedText(const std::string& head, const std::string& item, const std::string& tail, size_t bytes)
{
    std::string text = head;
    text.reserve(bytes + item.size() + tail.size() + 1);
    for (const char* separator = ""; text.size() + item.size() + tail.size() < bytes; separator = ",")
        text.append(separator).append(item);
    return text + tail;
}

struct TextCase : testing_support::NamedCase {
    std::string text;
    bool accepted;
};

class ParsePeak : public testing::TestWithParam<TextCase> {};

// Values of 16 bytes for texts of 2 bytes a value, a copy of the text, and nothing that grows by doubling.
TEST_P(ParsePeak, StaysWithinTenTimesTheText)
{
    const TextCase& c = GetParam();
    bool parsed = false;
    const size_t peak = peakOf([&] {
        json::Tree tree;
        parsed = json::parse(c.text, tree);
    });
    EXPECT_EQ(parsed, c.accepted);
    EXPECT_LE(peak, 10 * c.text.size()) << c.name << ": " << double(peak) / double(c.text.size()) << " bytes a byte";
    std::printf("[ figure   ] %s: %.2f bytes for each byte of text\n", c.name.c_str(),
        double(peak) / double(c.text.size()));
}

INSTANTIATE_TEST_SUITE_P(Json, ParsePeak,
    testing::Values(TextCase{"Zeros", repeatedText("[", "0", "]", kSixteenMiB), true},
        TextCase{"ZerosCutOff", repeatedText("[", "0", ",", kSixteenMiB), false},
        TextCase{"EmptyArrays", repeatedText("[", "[]", "]", kSixteenMiB), true},
        TextCase{"EmptyKeys", repeatedText("{", R"("":0)", "}", kSixteenMiB), true},
        TextCase{"CommasInAString", "[\"" + std::string(kSixteenMiB, ',') + "\"]", true},
        TextCase{"Escapes", "\"" + repeatedText("", R"(\u00e9)", "", kSixteenMiB) + "\"", true}),
    [](const auto& info) { return info.param.name; });

// The largest project text there is: every pattern and lane away from its default.
TEST(ProjectTextPeak, TheLargestProjectReadsWithinFourTimesItsText)
{
    const std::string text = saveProjectText(testing_support::fullProject(11));
    bool read = false;
    const size_t peak = peakOf([&] {
        Project project;
        read = readProjectText(text, project);
    });
    EXPECT_TRUE(read);
    EXPECT_LE(peak, 4 * text.size());
    std::printf("[ figure   ] largest project text, %zu bytes: %.2f bytes for each byte of text\n", text.size(),
        double(peak) / double(text.size()));
}

// Just under the kit file's cap: a project text whose unknown member holds zeros, the text of most values there is.
TEST(KitFilePeak, TheLargestAcceptedKitFileOpensWithinElevenTimesItsSize)
{
    testing_support::ScratchFolder folder;
    const std::string project = saveProjectText(testing_support::fullProject(2));
    const std::string text = repeatedText("{\"zeros\":[", "0", "]," + project.substr(1), kSixteenMiB);
    testing_support::writeBytes(folder.file("kit.cpk"), text);
    Document document;
    bool opened = false;
    const size_t peak = peakOf([&] { opened = document.openFile(folder.file("kit.cpk")); });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(document.project == testing_support::fullProject(2));
    EXPECT_LE(peak, 11 * text.size());
    std::printf("[ figure   ] largest kit file, %zu bytes: %.2f bytes for each byte of file\n", text.size(),
        double(peak) / double(text.size()));
}

// Bytes still held after run, beyond what was held before it.
size_t keptBy(const std::function<void()>& run)
{
    const size_t before = test::liveBytes();
    run();
    return test::liveBytes() - before;
}

// Every edit copies the kit into its history entry, so a name of any length would be copied with it.
TEST(LongNamePeak, AKitWithASixteenMiBLaneNameOpensWithACutNameAndEditsStaySmall)
{
    testing_support::ScratchFolder folder;
    Project project;
    project.lanes[0].name = std::string(kSixteenMiB - 4096, 'n');
    testing_support::writeBytes(folder.file("kit.cpk"), saveProjectText(project));
    project = {};
    Document document;
    ASSERT_TRUE(document.openFile(folder.file("kit.cpk")));
    EXPECT_EQ("nnnnnnnnnnnn", document.project.lanes[0].name);
    document.commitEdit();
    const size_t kept = keptBy([&] {
        for (int i = 0; i < 40; ++i) {
            document.setStepOn(i % kNumLanes, i, true, 100);
            document.commitEdit();
        }
    });
    EXPECT_LT(kept, size_t(1000000));
    std::printf("[ figure   ] 40 edits after a kit with a 16 MiB lane name: %zu bytes\n", kept);
}

// A document whose entries alternate between all patterns named and all patterns left out.
Document alternatingHistory()
{
    Document document;
    for (int i = 1; i < int(Document::kMaxHistoryEntries); ++i) {
        for (int p = 0; p < kNumPatterns; ++p)
            document.project.patterns[size_t(p)].name = i % 2 ? "Pattern " + std::to_string(p) : "";
        document.commitEdit();
    }
    return document;
}

// Left out patterns are one default pattern, and equal patterns one object, however many entries hold them.
TEST(HistoryTextPeak, ALoadedHistoryKeepsLessThanSixteenTimesItsText)
{
    const Document saved = alternatingHistory();
    const std::string written = saved.saveHistory(Document::kMaxHistoryEntries);
    // White space sends the text to the reader of any layout.
    for (const std::string& text : {written, " " + written}) {
        Document document;
        document.project = saved.project;
        bool loaded = false;
        const size_t kept = keptBy([&] { loaded = document.loadHistory(text); });
        EXPECT_TRUE(loaded);
        EXPECT_EQ(Document::kMaxHistoryEntries, document.history.size());
        EXPECT_LT(kept, 16 * text.size());
        std::printf("[ figure   ] alternating history of %zu bytes: %.2f bytes kept for each byte of text\n",
            text.size(), double(kept) / double(text.size()));
    }
}

// A sparse file of 1 GiB: its size alone refuses it.
TEST(SettingsFilePeak, AnOversizedFileIsRefusedBeforeItIsRead)
{
    testing_support::ScratchFolder folder;
    const std::string path = folder.file("settings.json");
    testing_support::writeBytes(path, "{}");
    ASSERT_EQ(0, truncate(path.c_str(), off_t(1) << 30));
    Settings settings;
    bool read = true;
    const size_t peak = peakOf([&] { read = readSettingsFile(path, settings); });
    EXPECT_FALSE(read);
    EXPECT_LT(peak, size_t(4096));
}

} // namespace
} // namespace cpn
