// The state the host keeps: the plug-in's chunk with the bypass flag after it, saved and loaded
// through the component, and every chunk the plug-in refuses.
#include "tests/plugin/UndoHost.h"

#include "model/Project.h"
#include "model/ProjectTextWriter.h"
#include "plugin/ParameterIndex.h"
#include "plugin/StateLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace cpn::test;

namespace {

// A chunk written field by field, as a test states it.
struct Bytes {
    std::vector<uint8_t> data;

    // Writes the low byte first, whatever the machine's own byte order. The cast to unsigned keeps
    // the shift well defined for negative values: -2 becomes FE FF FF FF.
    Bytes& i32(int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            data.push_back(uint8_t(uint32_t(value) >> (8 * i)));
        return *this;
    }
    // The prefix counts bytes, not characters, and no terminator follows, so an empty text is just
    // four zero bytes.
    Bytes& text(const std::string& value)
    {
        i32(int32_t(value.size()));
        data.insert(data.end(), value.begin(), value.end());
        return *this;
    }
    // Copies the double's bit pattern unchanged, so NaN and the infinities reach the chunk as they
    // are.
    Bytes& f64(double value)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, 8);
        for (int i = 0; i < 8; ++i)
            data.push_back(uint8_t(bits >> (8 * i)));
        return *this;
    }
    // Pads with zeros, or cuts, to exactly 34 values, so the block is always 34 * 8 = 272 bytes. A
    // test names only the leading values: {3, 30} stores Edit 3 and swing 30 and leaves the other
    // 32 at zero.
    Bytes& params(std::vector<double> values)
    {
        values.resize(34, 0.0);
        for (const double v : values)
            f64(v);
        return *this;
    }
    Bytes& raw(size_t count)
    {
        data.resize(data.size() + count, 0);
        return *this;
    }
};

// Undoes Bytes::i32, taking the highest byte first. The at() call throws when fewer than four
// bytes remain, so a chunk that is too short fails the test instead of reading past the buffer.
int32_t i32At(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | bytes.at(at + size_t(i));
    return int32_t(value);
}

// A document whose project has names, a few patterns and a history of four edits, current 3.
cpn::Document sampleDocument()
{
    cpn::Document d;
    d.setLaneName(0, "Kick");
    d.setLaneName(1, "Snare");
    d.commitEdit();
    d.setPatternName("Verse");
    d.setStepOn(0, 0, true, 110);
    d.commitEdit();
    d.setShownPattern(61);
    d.setStepOn(1, 4, true, 90);
    d.setSwing(30);
    d.commitEdit();
    d.setLaneMuted(2, true);
    d.commitEdit();
    // Going back to edit 3 clears the mute that edit 4 set but keeps entry 4 in the history. The
    // bypass flag test relies on this: its chunk names Edit 4 while the saved history stands at 3.
    d.restoreEdit(3);
    return d;
}

// The sample document's project and history, with parameter values that agree with entry 3.
Bytes sampleChunk()
{
    // No bypass flag is written here; callers add it with withFlag.
    const cpn::Document d = sampleDocument();
    Bytes b;
    b.text(d.save()).text(d.saveHistory(200)).params({3.0, 30.0});
    return b;
}

// Everything a refused load must leave as it was.
struct Snapshot {
    std::string project;
    std::vector<uint32_t> ids;
    uint32_t currentId;
    uint32_t nextId;
    std::vector<double> params;
    float zoom;
    double bypass;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot snapshotOf(UndoHost& host)
{
    Snapshot s{host.document.save(), {}, host.document.currentId, host.document.nextId, {}, host.editor.zoom,
        host.plugin.getParamNormalized(iplug::IPlugVST3::kBypassParamId)};
    // Only the ids of the history are compared, not the text of each entry; the current project is
    // covered by its own saved text.
    for (const auto& entry : host.document.history)
        s.ids.push_back(entry.first);
    // The loop covers the 34 parameters stored in the chunk. Bypass has an id outside that range
    // and is read separately above.
    for (int i = 0; i < 34; ++i)
        s.params.push_back(host.param(i));
    return s;
}

// Takes its chunk by value, so the caller's own copy stays without the flag and can be used again.
std::vector<uint8_t> withFlag(Bytes b, int32_t flag = 0)
{
    return b.i32(flag).data;
}

TEST(StateChunk, ARoundTripKeepsProjectHistoryZoomAndParameters)
{
    // The two zooms cover both layouts of the chunk: at 1.0 it starts directly with the project
    // length, at any other zoom tested here with a marker and the zoom.
    for (const float zoom : {1.0f, 1.5f}) {
        UndoHost source;
        // The single | runs both setters; with || the second would be skipped as soon as the first
        // reported a change.
        source.edit([](cpn::Document& d) { return d.setLaneName(0, "Kick") | d.setPatternName("Intro"); });
        source.edit([](cpn::Document& d) { return d.setStepOn(0, 3, true, 100) | d.setSwing(25); });
        source.edit([](cpn::Document& d) { return d.setShownPattern(70) | d.setLaneMuted(3, true); });
        source.edit([](cpn::Document& d) { return d.setPatternName("Fill"); });
        source.editor.zoom = zoom;
        const std::vector<uint8_t> saved = source.saveState();
        const std::string project = source.document.save();
        if (zoom == 1.0f) {
            EXPECT_EQ(i32At(saved, 0), int32_t(project.size()));
        } else {
            // The marker -2 cannot be mistaken for a project length, which is never negative. The
            // zoom follows as a whole percentage, so 1.5 is stored as 150.
            EXPECT_EQ(i32At(saved, 0), -2);
            EXPECT_EQ(i32At(saved, 4), 150);
        }
        EXPECT_EQ(i32At(saved, saved.size() - 4), 0) << "the bypass flag";

        UndoHost target;
        // Starts from a zoom that neither case uses, so the 1.0 case also proves that a chunk
        // without the marker sets the zoom back to 1.0.
        target.editor.zoom = 1.25f;
        ASSERT_EQ(target.loadState(saved), kResultOk) << zoom;
        EXPECT_EQ(snapshotOf(target), snapshotOf(source)) << zoom;
        // The third edit shows pattern 70, so the name given by the fourth edit belongs to that
        // pattern.
        EXPECT_EQ(target.document.project.patterns[70].name, "Fill");
        EXPECT_EQ(target.saveState(), saved) << zoom;

        // Host undo reaches the loaded history.
        target.hostSets(cpn::kParamEdit, 0.000002);
        // The host's value is the edit id divided by a million, so 0.000002 names edit 2. That
        // edit set the swing to 25; the mute came with edit 3 and must be gone again.
        EXPECT_EQ(target.document.project.swing, 25);
        EXPECT_EQ(target.document.project.muted, 0u);
    }
}

TEST(StateChunk, RefusedChunksChangeNothing)
{
    const cpn::Document d = sampleDocument();
    const std::string project = d.save();
    const std::string history = d.saveHistory(200);
    // This is 2147483644: adding even the four bytes of a length field passes the largest int32_t.
    // A bounds check that added in 32 bits would wrap and accept the length.
    constexpr int32_t nearTwoToThe31 = std::numeric_limits<int32_t>::max() - 3;
    struct Case {
        std::string name;
        std::vector<uint8_t> chunk;
    };
    // Each chunk breaks one thing, and the rest is well formed where the case needs it. The marker
    // -2 is legal while -1 is refused as a length, and 271 bytes of parameters are one short of
    // the 272 that 34 doubles take.
    const Case cases[] = {
        {"nothing", {}},
        {"zoom 74", withFlag(Bytes().i32(-2).i32(74).text(project).text(history).params({3, 30}))},
        {"zoom 201", withFlag(Bytes().i32(-2).i32(201).text(project).text(history).params({3, 30}))},
        {"marker, then the end", Bytes().i32(-2).raw(2).data},
        {"negative project length", withFlag(Bytes().i32(-1).raw(400))},
        {"project length past the end", withFlag(Bytes().i32(int32_t(project.size() + 5000)).raw(project.size()))},
        {"project length near 2^31", withFlag(Bytes().i32(nearTwoToThe31).raw(400))},
        {"negative history length", withFlag(Bytes().text(project).i32(-7).params({3, 30}))},
        {"history length near 2^31", withFlag(Bytes().text(project).i32(nearTwoToThe31).params({3, 30}))},
        {"no history length", Bytes().text(project).raw(2).data},
        {"271 bytes of parameters", Bytes().text(project).text(history).raw(271).data},
        {"a refused project text", withFlag(Bytes().text("{\"lanes\":7}").text(history).params({3, 30}))},
        {"an empty project text", withFlag(Bytes().text("").text(history).params({3, 30}))},
    };
    for (const Case& c : cases) {
        UndoHost host;
        // Swing, pattern name, zoom and bypass all get values other than the defaults, so a
        // refused load that reset any of them would show up in the snapshot.
        host.edit([](cpn::Document& doc) { return doc.setSwing(12) | doc.setPatternName("Mine"); });
        host.editor.zoom = 1.25f;
        host.hostSets(int(iplug::IPlugVST3::kBypassParamId), 1.0);
        const Snapshot before = snapshotOf(host);
        EXPECT_EQ(host.loadState(c.chunk), kResultFalse) << c.name;
        EXPECT_EQ(snapshotOf(host), before) << c.name;
        // A refused load must not ask the host to read the parameter values again either.
        EXPECT_TRUE(host.handler.restarts.empty()) << c.name;
    }
}

TEST(StateChunk, StoredValuesThatAreNotNumbersCountAsTheDefaults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const cpn::Document d = sampleDocument();
    UndoHost host;
    // The four bad values land on Edit, swing and the first two mutes; the remaining parameters
    // are plain zeros.
    const std::vector<uint8_t> chunk =
        withFlag(Bytes().text(d.save()).text(d.saveHistory(200)).params({nan, inf, -inf, nan}));
    ASSERT_EQ(host.loadState(chunk), kResultOk);
    for (const int index : {cpn::kParamEdit, cpn::kParamSwing, cpn::kParamMuteFirst, cpn::kParamMuteFirst + 1})
        EXPECT_EQ(host.param(index), 0.0) << index;
    // The project text itself holds swing 30, so a result of 0 shows that the stored parameter was
    // replaced by its default and then won over the text.
    EXPECT_EQ(host.document.project.swing, 0);
    EXPECT_EQ(host.document.currentId, 0u) << "the history restarts at the Edit parameter's default";
}

// Ardour writes a header of its own first and hands the state back as a window onto its data; a host
// that keeps more after the state reads on from where the state ends.
TEST(StateChunk, TheHostsStreamMayStartAtAnOffset)
{
    UndoHost source;
    source.edit([](cpn::Document& d) { return d.setPatternName("Offset"); });
    const std::vector<uint8_t> plain = source.saveState();

    MemoryStream stream(std::vector<uint8_t>(48, 'V'));
    stream.position = 48;
    // Component and controller interfaces both declare getState, so the cast picks the component's
    // one.
    ASSERT_EQ(static_cast<IComponent&>(source.plugin).getState(&stream), kResultOk);
    ASSERT_EQ(stream.bytes.size(), 48 + plain.size());
    EXPECT_EQ(std::vector<uint8_t>(stream.bytes.begin(), stream.bytes.begin() + 48), std::vector<uint8_t>(48, 'V'));
    EXPECT_EQ(std::vector<uint8_t>(stream.bytes.begin() + 48, stream.bytes.end()), plain);

    UndoHost target;
    // The 16 extra bytes stand for what a host keeps after the state. They must be neither read as
    // part of it nor skipped.
    stream.bytes.resize(stream.bytes.size() + 16, 'W');
    stream.position = 48;
    ASSERT_EQ(static_cast<IComponent&>(target.plugin).setState(&stream), kResultOk);
    EXPECT_EQ(snapshotOf(target), snapshotOf(source));
    // The position must stop right after the bypass flag, 16 bytes before the end of the stream.
    EXPECT_EQ(stream.position, 48 + plain.size());
}

// The state's own lengths say where it ends: a stream that gives it a few bytes at a time still loads it
// whole, and what the host keeps after it is not read.
TEST(StateChunk, TheStateIsReadByItsOwnLengths)
{
    const cpn::Document d = sampleDocument();
    const std::vector<uint8_t> chunks[] = {
        withFlag(sampleChunk(), 1),
        withFlag(Bytes().i32(-2).i32(150).text(d.save()).text(d.saveHistory(200)).params({3, 30})),
    };
    for (const std::vector<uint8_t>& chunk : chunks) {
        UndoHost reference;
        ASSERT_EQ(reference.loadState(chunk), kResultOk);
        for (const int32 mostPerRead : {1, 5, INT32_MAX}) {
            for (const size_t after : {size_t(0), size_t(1000), size_t(1) << 30}) {
                UndoHost host;
                MemoryStream stream(chunk);
                stream.mostPerRead = mostPerRead;
                stream.padding = after;
                ASSERT_EQ(static_cast<IComponent&>(host.plugin).setState(&stream), kResultOk) << mostPerRead;
                EXPECT_EQ(snapshotOf(host), snapshotOf(reference)) << mostPerRead << " " << after;
                EXPECT_EQ(stream.furthestRead, chunk.size()) << mostPerRead << " " << after;
            }
        }
    }
}

// A text over its cap is refused on its length alone: the stream claims the text is there, and none of it is
// read. Texts at their caps load.
TEST(StateChunk, ATextOverItsCapIsRefusedBeforeItIsRead)
{
    const cpn::Document d = sampleDocument();
    const size_t projectCap = cpn::Document::kMaxProjectTextBytes;
    const size_t historyCap = cpn::kMaxHistoryTextBytes;
    struct Case {
        std::string name;
        Bytes head;
        size_t rest;
    };
    const Case cases[] = {
        {"project text", Bytes().i32(int32_t(projectCap + 1)), projectCap + 1},
        {"project text after a zoom", Bytes().i32(-2).i32(150).i32(int32_t(projectCap + 1)), projectCap + 1},
        {"history text", Bytes().text(d.save()).i32(int32_t(historyCap + 1)), historyCap + 1},
    };
    for (const Case& c : cases) {
        UndoHost host;
        host.edit([](cpn::Document& doc) { return doc.setSwing(12) | doc.setPatternName("Mine"); });
        const Snapshot before = snapshotOf(host);
        MemoryStream stream(c.head.data);
        stream.padding = c.rest + 34 * 8 + 4;
        EXPECT_EQ(static_cast<IComponent&>(host.plugin).setState(&stream), kResultFalse) << c.name;
        EXPECT_EQ(stream.furthestRead, c.head.data.size()) << c.name;
        EXPECT_EQ(snapshotOf(host), before) << c.name;
        EXPECT_TRUE(host.handler.restarts.empty()) << c.name;
    }

    std::string project = d.save();
    std::string history = d.saveHistory(200);
    project.resize(projectCap, ' ');
    history.resize(historyCap, ' ');
    UndoHost host;
    ASSERT_EQ(host.loadState(withFlag(Bytes().text(project).text(history).params({3, 30}))), kResultOk);
    EXPECT_EQ(host.document.save(), d.save());
    EXPECT_EQ(host.document.currentId, 3u);
    EXPECT_EQ(host.document.history.size(), d.history.size());
}

// The history text in a saved state, at the position its length gives.
std::string historyTextOf(const std::vector<uint8_t>& state)
{
    const size_t projectLength = size_t(i32At(state, 0));
    const size_t historyAt = 4 + projectLength + 4;
    const size_t historyLength = size_t(i32At(state, 4 + projectLength));
    return std::string(state.begin() + long(historyAt), state.begin() + long(historyAt + historyLength));
}

// Every entry written as its whole project text, as the history text was first written.
std::string historyWrittenWhole(const cpn::Document& d)
{
    std::string text = "{\"current\":" + std::to_string(d.currentId) + ",\"next\":" + std::to_string(d.nextId)
        + ",\"edits\":[";
    for (const auto& [id, entry] : d.history)
        text += (id == d.history.begin()->first ? "{\"n\":" : ",{\"n\":") + std::to_string(id) + ",\"p\":"
            + cpn::saveProjectText(cpn::Document::rebuild(entry)) + "}";
    return text + "]}";
}

// Pattern texts kept from one save to the next never stand in for a pattern that changed: after edits, a host
// undo followed by an edit, host values mirrored into the current entry, and a loaded state edited further,
// every save still holds each entry's whole project text.
TEST(StateChunk, EverySaveWritesEachEntryAsItWasEdited)
{
    UndoHost host;
    const auto savedAsWritten = [&host](const char* when) {
        EXPECT_EQ(historyTextOf(host.saveState()), historyWrittenWhole(host.document)) << when;
    };
    host.edit([](cpn::Document& d) { return d.setLaneName(0, "Kick") | d.setStepOn(0, 0, true, 100); });
    host.edit([](cpn::Document& d) { return d.setShownPattern(70) | d.setStepOn(1, 2, true, 90); });
    savedAsWritten("after two edits");
    host.edit([](cpn::Document& d) { return d.setStepOn(1, 3, true, 80) | d.setPatternName("Fill"); });
    savedAsWritten("after an edit of a kept pattern");
    host.hostSets(cpn::kParamEdit, 0.000001);
    host.edit([](cpn::Document& d) { return d.setStepOn(0, 0, false, 0); });
    savedAsWritten("after an undo and an edit");
    host.hostSets(cpn::kParamSwing, 0.4);
    savedAsWritten("after a host value");

    UndoHost loaded;
    ASSERT_EQ(loaded.loadState(host.saveState()), kResultOk);
    loaded.edit([](cpn::Document& d) { return d.setStepOn(2, 2, true, 50); });
    EXPECT_EQ(historyTextOf(loaded.saveState()), historyWrittenWhole(loaded.document));
}

// The stored swing of 40 wins over the project's 30; the history, whose current entry has 30, no
// longer matches and restarts at the Edit parameter's id.
TEST(StateChunk, ASwingMismatchIsPublishedAndRestartsTheHistory)
{
    const cpn::Document d = sampleDocument();
    UndoHost host;
    ASSERT_EQ(host.loadState(withFlag(Bytes().text(d.save()).text(d.saveHistory(200)).params({3, 40}))), kResultOk);
    EXPECT_EQ(host.document.project.swing, 40);
    ASSERT_EQ(host.document.history.size(), 1u);
    // The restarted history has a single entry, numbered by the stored Edit value 3 and not from
    // zero, so the next edit becomes 4.
    EXPECT_EQ(host.document.history.begin()->first, 3u);
    EXPECT_EQ(host.document.currentId, 3u);
    EXPECT_EQ(host.document.nextId, 4u);

    // The engine plays what a project with swing 40 plays.
    const auto play = [](PluginSession& session) {
        // At 120 BPM a quarter note lasts half a second, which is 24000 frames at the block's
        // 48000 Hz. The block therefore covers four sixteenth notes of 6000 frames each.
        Block block(6000 * 4);
        block.context.state |= ProcessContext::kPlaying | ProcessContext::kProjectTimeMusicValid
            | ProcessContext::kTempoValid;
        block.context.tempo = 120.0;
        block.inputEvents.events = {noteOn(0, 0, 61, 1.0f)};
        return session.process(block);
    };
    PluginSession reference(6000 * 4);
    cpn::Project swung = host.document.project;
    // The reference engine receives the project directly, without any chunk, so equal output shows
    // that the load also handed the changed swing to the engine and not just to the document.
    ClatterpineProbe::engine(reference.plugin()).publish(swung);
    const std::vector<OutMidi> expected = play(reference);
    EXPECT_EQ(play(host.session), expected) << describe(expected);
}

TEST(StateChunk, AMissingOrRefusedHistoryRestartsAtTheEditId)
{
    const cpn::Document d = sampleDocument();
    // This history is well formed but belongs to another project with swing 99, so its current
    // entry does not match the loaded project.
    cpn::Document other;
    other.setSwing(99);
    other.commitEdit();
    const std::string cases[] = {"", "{}", "not json", other.saveHistory(200)};
    for (const std::string& history : cases) {
        UndoHost host;
        // None of the histories has an entry 7, so the id seen afterwards can only come from the
        // Edit parameter.
        ASSERT_EQ(host.loadState(withFlag(Bytes().text(d.save()).text(history).params({7, 30}))), kResultOk) << history;
        EXPECT_EQ(host.document.save(), d.save());
        ASSERT_EQ(host.document.history.size(), 1u);
        EXPECT_EQ(host.document.currentId, 7u);
        EXPECT_EQ(host.document.nextId, 8u);
        EXPECT_EQ(host.param(cpn::kParamEdit), 7.0);
    }
}

// Without the flag the load stands, the bypass stays and the host is not asked to read values again;
// with it, the flag is applied and the Edit parameter restores the state it names.
TEST(StateChunk, TheBypassFlagEndsTheLoad)
{
    const cpn::Document d = sampleDocument();
    // Edit says 4 while the history's current entry is 3, which makes it visible whether the load
    // went on to restore the named edit.
    const Bytes chunk = Bytes().text(d.save()).text(d.saveHistory(200)).params({4, 30});
    {
        UndoHost host;
        host.hostSets(int(iplug::IPlugVST3::kBypassParamId), 1.0);
        ASSERT_EQ(host.loadState(chunk.data), kResultOk);
        EXPECT_EQ(host.plugin.getParamNormalized(iplug::IPlugVST3::kBypassParamId), 1.0);
        EXPECT_TRUE(host.handler.restarts.empty());
        // The load ended before the Edit parameter was acted on, so the history's own current
        // entry stands.
        EXPECT_EQ(host.document.currentId, 3u);
    }
    for (const int32_t flag : {0, 1}) {
        UndoHost host;
        ASSERT_EQ(host.loadState(withFlag(chunk, flag)), kResultOk);
        EXPECT_EQ(host.plugin.getParamNormalized(iplug::IPlugVST3::kBypassParamId), double(flag));
        EXPECT_EQ(host.handler.restarts, std::vector<int32>{kParamValuesChanged});
        EXPECT_EQ(host.document.currentId, 4u);
        // Edit 4 muted lane 2, which is bit 2 of the mask, so the value is 4.
        EXPECT_EQ(host.document.project.muted, 1u << 2);
    }
}

// A loaded state starts the engine afresh: standalone play and recording of the old state stop at the next block.
TEST(StateChunk, ALoadResetsWhatTheEngineWasRunning)
{
    UndoHost host;
    const std::vector<uint8_t> saved = host.saveState();
    cpn::Engine& engine = ClatterpineProbe::engine(host.plugin);
    Block block;
    host.session.process(block); // takes the reset that preparing asked for
    engine.requestStandalone(true, 60);
    engine.setRecordArm(true);
    host.session.process(block);
    ASSERT_TRUE(engine.standaloneState().recording);
    ASSERT_EQ(host.loadState(saved), kResultOk);
    host.session.process(block);
    EXPECT_FALSE(engine.standaloneState().playing);
    EXPECT_FALSE(engine.standaloneState().recording);
}

// One object is both component and controller: the controller's side keeps nothing and loads
// nothing a second time.
TEST(StateChunk, TheControllerHasNoStateOfItsOwn)
{
    UndoHost host;
    host.edit([](cpn::Document& d) { return d.setPatternName("Kept"); });
    const Snapshot before = snapshotOf(host);
    IEditController& controller = host.plugin;
    MemoryStream written;
    EXPECT_EQ(controller.getState(&written), kResultOk);
    EXPECT_TRUE(written.bytes.empty());

    // Three bytes cannot even hold a length. The call still succeeds, because the controller's
    // side leaves the stream's content alone.
    MemoryStream junk(std::vector<uint8_t>{1, 2, 3});
    EXPECT_EQ(controller.setState(&junk), kResultOk);
    // A complete, valid chunk is used here: if this call loaded it, the project would change and
    // the snapshot would differ.
    MemoryStream other(withFlag(sampleChunk()));
    EXPECT_EQ(controller.setComponentState(&other), kResultOk);
    EXPECT_EQ(snapshotOf(host), before);
}

// Each history entry repeats its whole project text: with every pattern full, only the newest
// entries that fit in 32 MiB are kept, with the current one, and the text loads again.
TEST(StateChunk, AHistoryOfFullPatternsStaysWithin32MiB)
{
    UndoHost source;
    // The steps are written straight into the project, past the setters and commitEdit, so the
    // history does not know of them until restartHistory below.
    cpn::Project& project = source.document.project;
    for (size_t p = 0; p < project.patterns.size(); ++p) {
        cpn::Pattern& pattern = project.patterns[p];
        pattern.name = "Pattern " + std::to_string(p);
        for (size_t l = 0; l < pattern.lanes.size(); ++l) {
            pattern.lanes[l].length = 64;
            for (size_t s = 0; s < pattern.lanes[l].steps.size(); ++s) {
                cpn::Step& step = pattern.lanes[l].steps[s];
                // Two of every three steps are on. The moduli keep velocity within 1 to 127,
                // probability within 1 to 100 and repeats within 1 to 4.
                step.on = (p + l + s) % 3 != 0;
                step.velocity = uint8_t(1 + (p * 7 + l * 5 + s) % 127);
                step.probability = uint8_t(1 + (s * 3 + l) % 100);
                step.repeats = uint8_t(1 + s % 4);
            }
        }
    }
    // Makes the filled project entry 0, so that the edits that follow get the ids 1 to 200.
    source.document.restartHistory(0);
    for (int i = 0; i < 200; ++i)
        source.edit([i](cpn::Document& d) {
            // Each edit reaches a step of its own: i = 199 gives lane 1, step 33. Inverting the
            // step's present state guarantees that every edit is a real change.
            const int lane = i % 6;
            const int step = i / 6;
            return d.setStepOn(lane, step, !d.project.patterns[size_t(d.project.shownPattern)].lanes[size_t(lane)]
                .steps[size_t(step)].on, 64);
        });
    const std::vector<uint8_t> saved = source.saveState();
    const int32_t projectLength = i32At(saved, 0);
    // At zoom 1.0 there is no marker, so the history length follows directly after the project's
    // length field and text.
    const int32_t historyLength = i32At(saved, 4 + size_t(projectLength));
    EXPECT_LE(historyLength, 32 << 20);
    // The lower bound shows that the limit trims the history; a save that dropped nearly all of it
    // would also pass the upper bound.
    EXPECT_GT(historyLength, 16 << 20);

    UndoHost target;
    ASSERT_EQ(target.loadState(saved), kResultOk);
    EXPECT_EQ(target.document.currentId, 200u);
    EXPECT_GT(target.document.history.size(), 10u);
    // The full history would be 201 entries, the start and 200 edits, so fewer means that older
    // ones were left out.
    EXPECT_LT(target.document.history.size(), 201u);
    EXPECT_EQ(target.document.history.rbegin()->first, 200u);
}

} // namespace
