#pragma once

namespace iplug {

// The host's transport for the current block, rebuilt every block. A position the host did not
// give (or gave as a value that is not finite) reads -1; tempo and time signature fall back to
// 120 and 4/4.
struct ITimeInfo {
    double mTempo = 120.0;
    double mSamplePos = -1.0;
    double mPPQPos = -1.0;
    double mLastBar = -1.0;
    double mCycleStart = -1.0;
    double mCycleEnd = -1.0;
    int mNumerator = 4;
    int mDenominator = 4;
    bool mTransportIsRunning = false;
    bool mTransportLoopEnabled = false;
};

} // namespace iplug
