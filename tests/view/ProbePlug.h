#pragma once

#include "platform/iplug/IPlugVST3.h"
#include "tests/igraphics/ProbeControl.h"

#include <string>
#include <vector>

namespace cpn::testing_support {

// A plug-in of the test's own whose window is 200 × 100 units at its zoom: the background panel, a red
// swatch at 10, 10 to 50, 30, and over all of it a probe control that logs its events. The log also
// shows the layout, the window's opening and closing, and the keys that reach the key function.
class ProbePlug final : public iplug::IPlugVST3 {
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;
    static inline const iplug::igraphics::IColor kBackground{255, 21, 23, 28};
    static inline const iplug::igraphics::IColor kSwatch{255, 220, 40, 30};

    explicit ProbePlug(float zoom);

    void ProcessBlock(double**, double**, int) override {}
    void OnUIOpen() override { log.push_back("open"); }
    void OnUIClose() override { log.push_back("close"); }

    float zoom;
    std::vector<std::string> log;
    cpn::test::ProbeControl* probe = nullptr; // the open window's
};

} // namespace cpn::testing_support
