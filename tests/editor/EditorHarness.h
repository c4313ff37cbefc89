#pragma once

#include "editor/logic/Editor.h"
#include "model/NoteNameConvention.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cpn {

// A table's expected publishes when each undo step follows exactly one.
inline constexpr int kOnePerStep = -1;

// A real document and editor with every callback writing one log. Each commit is checked as it happens: it
// must follow a publish, and the history entry it records must equal the project. Each gesture that is over when
// its call returns (a click, a key, a wheel event; tables call settled() after a single-shot operation) is
// checked again at its end.
struct EditorHarness {
    Document doc;
    Editor ed{doc, GridMetrics{}};
    float W = 985.0f;
    float H = 494.0f;
    std::vector<std::string> log;
    std::string clipboard;
    std::vector<Settings> savedSettings;
    int publishesSinceCommit = 0;
    bool committedSinceSettled = false;

    EditorHarness()
    {
        setNoteNamesC3(false); // the convention is process-wide; every test starts from the default
        ed.onProjectChanged = [this] {
            ++publishesSinceCommit;
            log.push_back("publish");
        };
        ed.onEditCommitted = [this](uint32_t id) {
            EXPECT_GT(publishesSinceCommit, 0) << "commit " << id << " without a publish";
            EXPECT_TRUE(Document::rebuild(doc.history.at(doc.currentId)) == doc.project)
                << "commit " << id << " recorded another state than the project's";
            publishesSinceCommit = 0;
            committedSinceSettled = true;
            log.push_back("commit " + std::to_string(id));
        };
        ed.setClipboardText = [this](const std::string& text) {
            clipboard = text;
            log.push_back("copy");
        };
        ed.getClipboardText = [this] {
            log.push_back("paste");
            return clipboard;
        };
        ed.auditionNote = [this](int note, int velocity) {
            log.push_back("audition " + std::to_string(note) + " " + std::to_string(velocity));
        };
        ed.swingGesture = [this](bool begin) { log.push_back(begin ? "gesture begin" : "gesture end"); };
        ed.swingChanged = [this](int swing) { log.push_back("swing " + std::to_string(swing)); };
        ed.randomSeed = [this] {
            log.push_back("seed");
            return uint64_t(12345);
        };
        ed.resizeWindow = [this] { log.push_back("resize"); };
        ed.onSettingsChanged = [this](const Settings& s) {
            savedSettings.push_back(s);
            log.push_back("settings");
        };
        ed.openManual = [this] { log.push_back("manual"); };
        ed.openKitDialog = [this] { log.push_back("open kit"); };
        ed.saveKitDialog = [this] { log.push_back("save kit"); };
        ed.setStandalonePlay = [this](bool on) { log.push_back(on ? "play on" : "play off"); };
        ed.setRecordArm = [this](bool on) { log.push_back(on ? "arm on" : "arm off"); };
        ed.dragPattern = [this](int pattern) { log.push_back("drag " + std::to_string(pattern)); };
    }

    PatternLane& lane(int i) { return doc.project.patterns[size_t(doc.project.shownPattern)].lanes[size_t(i)]; }
    Step& step(int laneIndex, int s) { return lane(laneIndex).steps[size_t(s)]; }
    Pattern& shown() { return doc.project.patterns[size_t(doc.project.shownPattern)]; }

    void setLengths(std::initializer_list<int> lengths)
    {
        int i = 0;
        for (const int length : lengths)
            lane(i++).length = length;
    }

    GridLayout layout() const { return ed.layout(W, H); }

    int count(std::string_view prefix) const
    {
        return int(std::count_if(log.begin(), log.end(),
                                 [prefix](const std::string& entry) { return entry.starts_with(prefix); }));
    }
    int steps() const { return count("commit"); }
    int publishes() const { return count("publish"); }
    void clearLog() { log.clear(); }

    // Whether the current history entry holds the project, but for the shown pattern: showing another is no edit.
    bool recorded() const
    {
        Project entry = Document::rebuild(doc.history.at(doc.currentId));
        entry.shownPattern = doc.project.shownPattern;
        return entry == doc.project;
    }

    // Nothing published is left without its undo step, and the last undo step still holds the project.
    void settled()
    {
        EXPECT_EQ(publishesSinceCommit, 0) << "published without an undo step";
        EXPECT_TRUE(!committedSinceSettled || recorded()) << "the project changed after its undo step";
        committedSinceSettled = false;
    }

    void expectCounts(int expectedSteps, int expectedPublishes = kOnePerStep) const
    {
        EXPECT_EQ(steps(), expectedSteps) << "undo steps";
        EXPECT_EQ(publishes(), expectedPublishes == kOnePerStep ? expectedSteps : expectedPublishes) << "publishes";
    }

    static std::pair<float, float> centre(const Rect& r) { return {r.x + r.width / 2.0f, r.y + r.height / 2.0f}; }

    // Gestures through the editor's entry points, in this window.
    void press(float x, float y, Mods mods = {}) { ed.mouseDown(x, y, W, H, mods); }
    void press(const Rect& r, Mods mods = {})
    {
        const auto [x, y] = centre(r);
        press(x, y, mods);
    }
    void drag(float x, float y, Mods mods = {}) { ed.mouseDrag(x, y, W, H, mods); }
    void release() { ed.mouseUp(); }
    void click(const Rect& r, Mods mods = {})
    {
        press(r, mods);
        release();
        settled();
    }
    // The first press acts and is released, then the double-click press arrives.
    void doubleClick(const Rect& r, Mods mods = {})
    {
        click(r, mods);
        mods.doubleClick = true;
        click(r, mods);
    }
    bool key(Key k, bool shift = false, bool command = false)
    {
        const bool handled = ed.keyDown(k, shift, command);
        settled();
        return handled;
    }
    bool wheel(const Rect& r, float delta)
    {
        const auto [x, y] = centre(r);
        const bool handled = ed.mouseWheel(x, y, W, H, delta);
        settled();
        return handled;
    }
};

} // namespace cpn
