/*
 * Bounds the tempo and each half of the meter separately: 2000 BPM at 7/0 comes out as 1000 BPM at
 * 7/4.
 */
#include "plugin/ClipMeter.h"

#include <algorithm>

namespace cpn {
namespace {

constexpr double kMaxTempo = 1000.0;
constexpr int kMaxMeterPart = 64;

int meterPartOf(int value)
{
    return value >= 1 && value <= kMaxMeterPart ? value : 4;
}

} // namespace

ClipMeter clipMeterOf(double tempo, int numerator, int denominator)
{
    return {tempo > 0.0 ? std::min(tempo, kMaxTempo) : 120.0, meterPartOf(numerator), meterPartOf(denominator)};
}

} // namespace cpn
