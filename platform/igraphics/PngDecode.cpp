/*
 * Feeds a PNG held in memory to Cairo through a read callback and wraps the decoded surface in a
 * shared image.
 */
#include "platform/igraphics/PngDecode.h"

#include <cstring>

namespace iplug::igraphics {

namespace {

struct MemoryReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t position;
};

cairo_status_t readFromMemory(void* closure, unsigned char* out, unsigned int length)
{
    auto& reader = *static_cast<MemoryReader*>(closure);
    // Position never passes size, so the subtraction cannot wrap; a short read fails whole.
    if (length > reader.size - reader.position)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader.data + reader.position, length);
    reader.position += length;
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::shared_ptr<const BitmapImage> decodePng(const void* data, std::size_t size)
{
    if (!data || size == 0)
        return nullptr;
    MemoryReader reader{static_cast<const unsigned char*>(data), size, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(&readFromMemory, &reader);
    // Cairo reports failure through an error surface, not null, and that too must be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // The image now owns the surface.
    return std::make_shared<const BitmapImage>(surface);
}

} // namespace iplug::igraphics
