// Undo through the host: every edit reaches the host as a change of the Edit parameter, and the host
// setting that parameter back restores the history state it names.
#include "tests/plugin/UndoHost.h"

#include "plugin/ParameterIndex.h"
#include "plugin/WindowSize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace cpn::test;
using Edit = ComponentHandler::Edit;

namespace {

// An expected performEdit as the handler records it: kind 'p' and a normalised value. The begin
// and end of a gesture are recorded as 'b' and 'e' with value 0.
Edit performed(int id, double value)
{
    return {'p', ParamID(id), value};
}

TEST(HostUndo, OneCommitSendsTheEditIdAfterEveryChangedParameter)
{
    struct Case {
        std::string name;
        std::function<bool(cpn::Document&)> change;
        std::vector<Edit> expected;
    };
    // Ids travel as id / 1,000,000, so the first edit's id 1 is sent as 0.000001. The changes are
    // joined with | because || would skip the second setter once the first returned true. The
    // third case sets the solo first yet expects the swing first: the sending order does not
    // follow the order of the setters.
    const Case cases[] = {
        {"a step", [](cpn::Document& d) { return d.setStepOn(0, 0, true, 100); },
         {performed(cpn::kParamEdit, 0.000001)}},
        {"two mutes",
         [](cpn::Document& d) { return d.setLaneMuted(0, true) | d.setLaneMuted(2, true); },
         {performed(cpn::kParamMuteFirst, 1.0), performed(cpn::kParamMuteFirst + 2, 1.0),
          performed(cpn::kParamEdit, 0.000001)}},
        {"swing and the last solo",
         [](cpn::Document& d) { return d.setLaneSoloed(15, true) | d.setSwing(57); },
         {performed(cpn::kParamSwing, 0.57), performed(cpn::kParamSoloFirst + 15, 1.0),
          performed(cpn::kParamEdit, 0.000001)}},
    };
    for (const Case& c : cases) {
        // A fresh host for each case, so the edit gets id 1 again and the handler's list holds
        // nothing from the case before.
        UndoHost host;
        EXPECT_EQ(host.edit(c.change), 1u) << c.name;
        EXPECT_EQ(host.handler.edits, c.expected) << c.name;
        EXPECT_EQ(host.param(cpn::kParamEdit), 1.0) << c.name;
    }
}

TEST(HostUndo, TheHostSettingAnIdRestoresThatState)
{
    UndoHost host;
    // The three edits get the ids 1, 2 and 3, and each touches something different, so the values
    // show which state is in force.
    host.edit([](cpn::Document& d) { return d.setSwing(20); });
    host.edit([](cpn::Document& d) { return d.setLaneMuted(1, true); });
    host.edit([](cpn::Document& d) { return d.setStepOn(3, 5, true, 90); });
    const size_t sent = host.handler.edits.size();
    const int reloads = host.editor.reloadCount;

    // Names id 1, the state after the swing edit and before the mute: swing is 20 and lane 1
    // sounds again.
    host.hostSets(cpn::kParamEdit, 0.000001);
    EXPECT_EQ(host.document.currentId, 1u);
    // Comparing whole projects also covers what has no parameter of its own, such as the steps.
    EXPECT_EQ(host.document.project, cpn::Document::rebuild(host.document.history.at(1)));
    EXPECT_EQ(host.param(cpn::kParamSwing), 20.0);
    EXPECT_EQ(host.param(cpn::kParamMuteFirst + 1), 0.0);
    EXPECT_EQ(host.editor.reloadCount, reloads + 1);
    EXPECT_EQ(host.handler.edits.size(), sent) << "a restore tells the host nothing";

    // Going back to id 1 has not dropped the later entries, so the host can go forward again, here
    // past id 2 straight to 3.
    host.hostSets(cpn::kParamEdit, 0.000003);
    EXPECT_EQ(host.document.currentId, 3u);
    EXPECT_EQ(host.param(cpn::kParamMuteFirst + 1), 1.0);
    EXPECT_TRUE(host.document.project.patterns[size_t(host.document.project.shownPattern)].lanes[3].steps[5].on);

    // The current id, and ids the history does not hold, change nothing.
    for (const double normalised : {0.000003, 0.000077, 1.0}) {
        // The three values name id 3, which is current, and ids 77 and 1,000,000, which were never
        // given out.
        const cpn::Project before = host.document.project;
        const int reloadsBefore = host.editor.reloadCount;
        host.hostSets(cpn::kParamEdit, normalised);
        EXPECT_EQ(host.document.currentId, 3u) << normalised;
        EXPECT_EQ(host.document.project, before) << normalised;
        EXPECT_EQ(host.editor.reloadCount, reloadsBefore) << normalised;
    }
    EXPECT_EQ(host.handler.edits.size(), sent);
}

TEST(HostUndo, IdsAboveAMillionAreClamped)
{
    UndoHost host;
    // The document goes on counting with the full id 1,500,000. Only the parameter stops at its
    // top of 1,000,000, which is 1.0 when normalised.
    host.document.nextId = 1500000;
    EXPECT_EQ(host.edit([](cpn::Document& d) { return d.setStepOn(0, 0, true, 100); }), 1500000u);
    EXPECT_EQ(host.param(cpn::kParamEdit), 1000000.0);
    EXPECT_EQ(host.handler.edits.back(), performed(cpn::kParamEdit, 1.0));
}

// A normalised id / 1,000,000 times 1,000,000 falls just below the id for these; a value truncated
// without rounding would restore the state before it.
TEST(HostUndo, AwkwardIdsAndSwingValuesSurviveDoubleAndFloat)
{
    UndoHost host;
    const uint32_t ids[] = {249, 251, 489};
    for (const uint32_t id : ids) {
        // Setting nextId by hand gives the edit just this id without hundreds of edits before it.
        host.document.nextId = id;
        // The remainders are 57, 59 and 41, three different steps, so each edit does change the
        // project.
        host.edit([id](cpn::Document& d) { return d.setStepOn(0, int(id % 64), true, 100); });
    }
    for (const uint32_t id : ids) {
        // The second value has been through a float, as in a host that stores parameters in single
        // precision.
        for (const double normalised : {double(id) / 1e6, double(float(double(id) / 1e6))}) {
            // These two sets leave a state other than the one under test, 249 when the id is 489
            // and 489 otherwise. Without them a value that restored nothing could still find the
            // right id current.
            host.hostSets(cpn::kParamEdit, 0.000489);
            host.hostSets(cpn::kParamEdit, id == 489 ? 0.000249 : 0.000489);
            host.hostSets(cpn::kParamEdit, normalised);
            EXPECT_EQ(host.document.currentId, id) << normalised;
        }
    }
    // Swing has the same trouble: 29 / 100.0 times 100 comes out just below 29 and would be cut to
    // 28.
    for (const int swing : {29, 57, 58}) {
        for (const double normalised : {swing / 100.0, double(float(swing / 100.0))}) {
            // Starts from 0, so a value that was ignored cannot pass for one that arrived.
            host.hostSets(cpn::kParamSwing, 0.0);
            host.hostSets(cpn::kParamSwing, normalised);
            EXPECT_EQ(host.document.project.swing, swing) << normalised;
        }
    }
}

TEST(HostUndo, AutomationMirrorsWithoutAnUndoStep)
{
    struct Case {
        int index;
        double normalised;
        int swing;
        uint32_t muted;
        uint32_t soloed;
    };
    // A switch turns on from 0.5 upwards, so 0.49 leaves lane 4 unmuted. Swing is rounded to a
    // whole percent: 0.379 is 37.9 and becomes 38.
    const Case cases[] = {
        {cpn::kParamSoloFirst + 2, 1.0, 0, 0, 1u << 2},
        {cpn::kParamMuteFirst + 15, 0.5, 0, 1u << 15, 0},
        {cpn::kParamMuteFirst + 4, 0.49, 0, 0, 0},
        {cpn::kParamSwing, 0.379, 38, 0, 0},
    };
    for (const Case& c : cases) {
        UndoHost host;
        host.edit([](cpn::Document& d) { return d.setStepOn(0, 0, true, 100); });
        const size_t sent = host.handler.edits.size();
        const int width = host.plugin.GetEditorWidth();
        const int height = host.plugin.GetEditorHeight();

        host.hostSets(c.index, c.normalised);
        // The value must reach the current history entry as well as the live project. A restore
        // rebuilds from the entry and would otherwise bring back the value from before the
        // automation.
        const cpn::Project& entry = host.document.history.at(1).project;
        // The cast gives both pointers one type, without which the braced list has no element type
        // to deduce.
        for (const cpn::Project* project : {static_cast<const cpn::Project*>(&host.document.project), &entry}) {
            EXPECT_EQ(project->swing, c.swing) << c.index;
            EXPECT_EQ(project->muted, c.muted) << c.index;
            EXPECT_EQ(project->soloed, c.soloed) << c.index;
        }
        // Two entries are the opening state and the one edit; automation adds none.
        EXPECT_EQ(host.document.history.size(), 2u) << c.index;
        EXPECT_EQ(host.document.currentId, 1u) << c.index;
        EXPECT_EQ(host.handler.edits.size(), sent) << c.index;
        EXPECT_EQ(host.plugin.GetEditorWidth(), width) << c.index;
        EXPECT_EQ(host.plugin.GetEditorHeight(), height) << c.index;
    }
}

TEST(HostUndo, ARestoreClampsTheCursorAndFitsTheWindow)
{
    UndoHost host;
    host.edit([](cpn::Document& d) { return d.setVisibleLanes(3); });
    host.edit([](cpn::Document& d) { return d.setVisibleLanes(8); });
    // Lane 5 exists among the eight visible lanes but not among the three of id 1, where the last
    // lane is 2.
    host.editor.cursorLane = 5;
    host.editor.zoom = 1.0f;

    host.hostSets(cpn::kParamEdit, 0.000001);
    EXPECT_EQ(host.editor.cursorLane, 2);
    EXPECT_EQ(host.plugin.GetEditorWidth(), 985);
    // At zoom 1 the height is 344 plus 25 for each visible lane, so three lanes give 419.
    EXPECT_EQ(host.plugin.GetEditorHeight(), 419);
}

TEST(HostUndo, TheSizeReportedForAClosedWindowFollowsLanesAndZoom)
{
    struct Case {
        float zoom;
        int lanes;
        int width;
        int height;
    };
    // Sizes are the zoom 1 size times the zoom, cut to whole pixels: six lanes are 985 by 494, and
    // at 1.5 that is 1477.5 by 741, reported as 1477 by 741. Zoom is held between 0.75 and 2, so
    // 0.5 and 3.0 give the sizes of those limits.
    const Case cases[] = {
        {1.5f, 6, 1477, 741}, {1.0f, 6, 985, 494}, {1.0f, 1, 985, 369}, {0.75f, 16, 738, 558},
        {0.5f, 6, 738, 370},  {2.0f, 16, 1970, 1488}, {3.0f, 6, 1970, 988}, {1.1f, 6, 1083, 543},
    };
    for (const Case& c : cases) {
        UndoHost host;
        // Goes to the document directly and not through an edit, so the test itself asks for the
        // new size below.
        host.document.setVisibleLanes(c.lanes);
        host.editor.zoom = c.zoom;
        host.editor.resizeWindow();
        EXPECT_EQ(host.plugin.GetEditorWidth(), c.width) << c.zoom << " " << c.lanes;
        EXPECT_EQ(host.plugin.GetEditorHeight(), c.height) << c.zoom << " " << c.lanes;
    }
}

// Ardour sets the value back on the calling thread while it takes the edit.
TEST(HostUndo, AHostAnsweringEveryEditAtOnceChangesNothingFurther)
{
    UndoHost host;
    // The answer comes inside performEdit, while the commit is still sending. A value echoed early
    // must not disturb the ones not yet sent.
    host.handler.onPerformEdit = [&host](ParamID id, double value) { host.hostSets(int(id), value); };
    host.edit([](cpn::Document& d) {
        return d.setLaneMuted(0, true) | d.setLaneMuted(1, true) | d.setLaneMuted(5, true) | d.setSwing(40);
    });
    const uint32_t muted = 0b100011;
    EXPECT_EQ(host.document.project.muted, muted);
    EXPECT_EQ(host.document.project.swing, 40);
    EXPECT_EQ(host.document.history.at(1).project.muted, muted);
    EXPECT_EQ(host.document.currentId, 1u);
    EXPECT_EQ(host.document.history.size(), 2u);
    // Three mutes, the swing and the Edit id. An echo that caused an edit of its own would raise
    // this number.
    EXPECT_EQ(host.handler.performed().size(), 5u);
}

// A value the host sets arrives first at the audio thread; opening the window pushes every value
// through the handler again, so the state it names is restored then.
TEST(HostUndo, OpeningTheWindowRestoresTheStateAValueFromProcessNames)
{
    UndoHost host;
    host.edit([](cpn::Document& d) { return d.setSwing(10); });
    host.edit([](cpn::Document& d) { return d.setSwing(60); });
    Block block(64);
    block.changes.add(cpn::kParamEdit, 0, 0.000001);
    host.session.process(block);
    // Processing alone leaves the document as it was; the audio thread does not restore.
    EXPECT_EQ(host.document.currentId, 2u);

    host.plugin.OnUIOpen();
    EXPECT_EQ(host.document.currentId, 1u);
    EXPECT_EQ(host.document.project.swing, 10);
    // The swing parameter still held 60 when the window opened and is pushed along with the
    // others, so this also shows that the restored 10 wins over it.
    EXPECT_EQ(host.param(cpn::kParamSwing), 10.0);
}

TEST(HostUndo, TheSwingDragIsOneGestureOfTheHost)
{
    UndoHost host;
    host.editor.swingGesture(true);
    host.editor.swingChanged(40);
    host.editor.swingChanged(45);
    host.editor.swingGesture(false);
    // Both values lie between one begin and one end, so the host can take the drag as a single
    // gesture. The list has no Edit id: these calls send the swing alone.
    const std::vector<Edit> expected = {
        {'b', cpn::kParamSwing, 0.0}, performed(cpn::kParamSwing, 0.4), performed(cpn::kParamSwing, 0.45),
        {'e', cpn::kParamSwing, 0.0}};
    EXPECT_EQ(host.handler.edits, expected);
    EXPECT_EQ(host.param(cpn::kParamSwing), 45.0);
}

TEST(HostUndo, ClosingTheWindowEndsLearning)
{
    UndoHost host;
    host.editor.learnLane = 3;
    host.plugin.OnUIClose();
    // -1 means that no lane is learning.
    EXPECT_EQ(host.editor.learnLane, -1);
}

} // namespace
