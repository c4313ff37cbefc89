/*
 * Builds the probe plug-in's configuration and its two callbacks, one making the graphics at the
 * chosen zoom and one filling them with controls. The callbacks run when a window opens, not in
 * the constructor, and write to the log that tests read.
 */
#include "tests/view/ProbePlug.h"

#include "platform/igraphics/MakeGraphics.h"

namespace cpn::testing_support {

using namespace iplug::igraphics;

namespace {

iplug::Config probeConfig(float zoom)
{
    iplug::Config config;
    config.channelIOStr = "0-0";
    config.pluginName = "Probe";
    config.plugHasUI = true;
    // The configured size is in pixels: at zoom 1.5, 200 × 100 units become 300 × 150.
    config.plugWidth = int(ProbePlug::kWidth * zoom);
    config.plugHeight = int(ProbePlug::kHeight * zoom);
    return config;
}

class Swatch : public IControl {
public:
    Swatch() : IControl(IRECT(10, 10, 50, 30)) { SetIgnoreMouse(true); }
    void Draw(IGraphics& g) override { g.FillRect(ProbePlug::kSwatch, GetRECT()); }
};

} // namespace

ProbePlug::ProbePlug(float zoom) : iplug::IPlugVST3(iplug::InstanceInfo{}, probeConfig(zoom)), zoom(zoom)
{
    // Here this->zoom means the member; plain zoom would name the constructor's parameter, which
    // is gone when the callback runs.
    mMakeGraphicsFunc = [this] { return MakeGraphics(*this, kWidth, kHeight, 30, this->zoom); };
    mLayoutFunc = [this](IGraphics* graphics) {
        log.push_back("layout");
        graphics->AttachPanelBackground(kBackground);
        graphics->AttachControl(new Swatch);
        // Attached last, so it lies above the swatch. Each layout makes a new one and replaces the
        // pointer.
        probe = new cpn::test::ProbeControl(IRECT(0, 0, kWidth, kHeight), "probe", log);
        graphics->AttachControl(probe);
        graphics->SetKeyHandlerFunc([this](const IKeyPress& key, bool isUp) {
            log.push_back(std::string(isUp ? "handler keyup " : "handler key ") + std::to_string(key.VK));
            // Reports the key as not taken, which lets it go on to the host.
            return false;
        });
    };
}

} // namespace cpn::testing_support
