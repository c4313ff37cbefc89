/*
 * Gives view tests a fixture with a plug-in, a host and an open view, along with helpers for
 * reading the plug-in's log and comparing colours. SetUp opens the view in the host and TearDown
 * closes it, so a test body runs with a live window. Conditions that depend on X events go through
 * runUntil, which keeps the host's loop turning.
 */
#pragma once

#include "tests/view/ProbePlug.h"
#include "tests/view/ViewHost.h"

#include <X11/Xlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace cpn::testing_support {

// Hands the plug-in's and the view's references back when they go.
struct PlugReleaser {
    void operator()(iplug::IPlugVST3* plug) const { plug->release(); }
};
struct ViewReleaser {
    void operator()(Steinberg::IPlugView* view) const { view->release(); }
};
using PlugPtr = std::unique_ptr<ProbePlug, PlugReleaser>;
using ViewPtr = std::unique_ptr<Steinberg::IPlugView, ViewReleaser>;

inline uint32_t rgb(const iplug::igraphics::IColor& c)
{
    // Packs the colour as 0xRRGGBB and drops alpha, so 220, 40, 30 becomes 0xdc281e.
    return uint32_t(c.R) << 16 | uint32_t(c.G) << 8 | uint32_t(c.B);
}

inline bool logHas(const ProbePlug& plug, const std::string& line)
{
    return std::find(plug.log.begin(), plug.log.end(), line) != plug.log.end();
}

inline size_t indexOf(const ProbePlug& plug, const std::string& line)
{
    // A line that was not logged gets the log's size, which compares as later than any logged
    // line.
    return size_t(std::find(plug.log.begin(), plug.log.end(), line) - plug.log.begin());
}

// A plug-in at zoom 1.5 (a window of 300 × 150 pixels) with its view open in a host window.
struct OpenView : ::testing::Test {
    // Members are destroyed in reverse order: the view is released first, while the host and the
    // plug-in still exist.
    PlugPtr plug{new ProbePlug(1.5f)};
    ViewHost host{400, 300};
    ViewPtr view{plug->createView("editor")};

    void SetUp() override
    {
        ASSERT_NE(nullptr, view);
        ASSERT_TRUE(host.open(*view));
    }
    void TearDown() override { host.close(*view); }

    Window child() { return host.viewWindow(); }
    bool runUntil(const std::function<bool()>& done) { return host.loop.runUntil(done); }
    bool shows(int x, int y, uint32_t colour)
    {
        return runUntil([&] { return host.user.pixel(child(), x, y) == colour; });
    }
    XWindowAttributes attributes()
    {
        XWindowAttributes a{};
        XGetWindowAttributes(host.user.display, child(), &a);
        return a;
    }
};

} // namespace cpn::testing_support
