#pragma once

#include <cairo.h>

#include <cstddef>
#include <memory>

namespace iplug::igraphics {

struct BitmapImage {
    explicit BitmapImage(cairo_surface_t* decoded) : surface(decoded) {}
    ~BitmapImage() { cairo_surface_destroy(surface); }
    BitmapImage(const BitmapImage&) = delete;
    BitmapImage& operator=(const BitmapImage&) = delete;

    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }

    cairo_surface_t* surface;
};

// Decodes a PNG file held in memory with Cairo's own reader; null when the bytes are no valid PNG.
std::shared_ptr<const BitmapImage> decodePng(const void* data, std::size_t size);

} // namespace iplug::igraphics
