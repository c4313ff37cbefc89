/*
 * A control for event tests that turns the calls it gets into lines of text. Several probes can
 * share one log, which then shows the order of events across controls. Draws and dirty questions
 * are counted instead of logged, and public fields set the answers of IsDirty() and OnKeyDown().
 */
#pragma once

#include "platform/igraphics/IControl.h"

#include <string>
#include <vector>

namespace cpn::test {

// A control that writes every event it gets into a shared log, as "name event".
class ProbeControl : public iplug::igraphics::IControl {
public:
    ProbeControl(const iplug::igraphics::IRECT& bounds, std::string name, std::vector<std::string>& log)
        : IControl(bounds), mName(std::move(name)), mLog(log)
    {
    }

    bool takesKeys = false;
    bool dirtyAnswer = false;
    int dirtyQuestions = 0;
    int draws = 0;

    void Draw(iplug::igraphics::IGraphics&) override { ++draws; }
    bool IsDirty() override
    {
        ++dirtyQuestions;
        // With dirtyAnswer true the base is not asked at all; with it false the control's own
        // dirty state decides.
        return dirtyAnswer || IControl::IsDirty();
    }
    void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod&) override { note("down", x, y); }
    void OnMouseUp(float x, float y, const iplug::igraphics::IMouseMod&) override { note("up", x, y); }
    void OnMouseDrag(float x, float y, float, float, const iplug::igraphics::IMouseMod&) override
    {
        note("drag", x, y);
    }
    void OnMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod&) override { note("double", x, y); }
    void OnMouseWheel(float x, float y, const iplug::igraphics::IMouseMod&, float d) override
    {
        // The cast cuts towards zero, so a turn of 0.5 is logged as "wheel0" and -1 as "wheel-1".
        note("wheel" + std::to_string(int(d)), x, y);
    }
    void OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod&) override { note("over", x, y); }
    void OnMouseOut() override { mLog.push_back(mName + " out"); }
    bool OnKeyDown(float, float, const iplug::igraphics::IKeyPress& key) override
    {
        // Logged whatever the answer, so a refused key shows in the log too.
        mLog.push_back(mName + " key " + std::to_string(key.VK));
        return takesKeys;
    }
    bool OnKeyUp(float, float, const iplug::igraphics::IKeyPress& key) override
    {
        mLog.push_back(mName + " keyup " + std::to_string(key.VK));
        return false;
    }
    void OnResize() override { mLog.push_back(mName + " resize"); }
    void OnAttached() override { mLog.push_back(mName + " attached"); }
    void OnTextEntryCompletion(const char* text, int valIdx) override
    {
        mLog.push_back(mName + " completion " + text + " " + std::to_string(valIdx));
    }

private:
    void note(const std::string& what, float x, float y)
    {
        // Coordinates lose their fraction: a press at 10.7, 20.2 on a probe named "a" reads "a
        // down 10,20".
        mLog.push_back(mName + " " + what + " " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }

    std::string mName;
    // Held by reference, so the vector must outlive the control.
    std::vector<std::string>& mLog;
};

} // namespace cpn::test
