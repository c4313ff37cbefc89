#pragma once

namespace cpn {

struct ClipMeter {
    double tempo = 120.0;
    int numerator = 4;
    int denominator = 4;
};

// The tempo and meter a dragged pattern's clip is written at, from the host's last transport: a tempo of
// 0 or less (or not a number) is 120 and one above 1000 is 1000, and a numerator or denominator outside
// 1 to 64 is 4, so that an absurd transport cannot make a huge clip.
ClipMeter clipMeterOf(double tempo, int numerator, int denominator);

} // namespace cpn
