#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace iplug::igraphics {

// What a shape's coverage depends on, as bytes: its kind and measures, its coordinates in device pixels from
// the top left pixel of the box it is rasterised in (so a shape moved by whole device pixels has the same
// key), the clip, the scale and the line settings. Kept from shape to shape, so building one allocates
// nothing.
class CoverageKey {
public:
    // Starts the key of a shape whose coordinates are measured at `scale` from the device pixel (x, y).
    void begin(std::uint8_t kind, double scale, int x, int y);
    void x(float v) { add(double(v) * mScale - mX); }
    void y(float v) { add(double(v) * mScale - mY); }
    // A measure that moving the shape leaves alone: a radius, an angle, a setting.
    void value(float v);
    void add(double v);
    void add(std::string_view bytes);

    std::string_view bytes() const { return {reinterpret_cast<const char*>(mBytes.data()), mSize}; }
    std::uint64_t hash() const;

private:
    void append(const void* data, std::size_t size);

    std::vector<unsigned char> mBytes;
    std::size_t mSize = 0;
    double mScale = 1.0;
    double mX = 0.0;
    double mY = 0.0;
};

} // namespace iplug::igraphics
