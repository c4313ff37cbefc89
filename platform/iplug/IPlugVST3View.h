#pragma once

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <atomic>
#include <memory>

namespace iplug::igraphics {
class EmbeddedWindow;
}

namespace iplug {

class IPlugVST3;

// The editor view a host opens for the plug-in, embedded in the host's X11 window ("X11EmbedWindowID").
// Making one touches no X connection (hosts make views just to ask for the platform type): the graphics
// context, the layout and the window come in `attached` and go in `removed`. The window runs on the run
// loop of the host's frame. The plug-in resizes itself: the view asks the host through the frame.
class IPlugVST3View final : public Steinberg::IPlugView {
public:
    explicit IPlugVST3View(IPlugVST3& owner);
    ~IPlugVST3View();
    IPlugVST3View(const IPlugVST3View&) = delete;
    IPlugVST3View& operator=(const IPlugVST3View&) = delete;

    // The window's new size in pixels, from the user interface: the window follows and the host is asked to.
    void ResizeFromUI(int width, int height);

    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed() override;
    Steinberg::tresult PLUGIN_API onWheel(float distance) override;
    Steinberg::tresult PLUGIN_API onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode,
                                            Steinberg::int16 modifiers) override;
    Steinberg::tresult PLUGIN_API onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode,
                                          Steinberg::int16 modifiers) override;
    Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* size) override;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API onFocus(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* frame) override;
    Steinberg::tresult PLUGIN_API canResize() override;
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    Steinberg::tresult routeHostKey(Steinberg::char16 key, Steinberg::int16 keyCode, Steinberg::int16 modifiers,
                                    bool isUp);
    Steinberg::IPtr<Steinberg::Linux::IRunLoop> hostRunLoop() const;
    void close();

    IPlugVST3& mOwner;
    std::atomic<Steinberg::uint32> mRefCount{1};
    Steinberg::IPlugFrame* mFrame = nullptr;
    Steinberg::IPtr<Steinberg::Linux::IRunLoop> mRunLoop;
    bool mDrivesIdle = false; // the window's loop runs the idle timer because the view attached it
    std::unique_ptr<igraphics::EmbeddedWindow> mWindow;
};

} // namespace iplug
