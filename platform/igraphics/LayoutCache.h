#pragma once

#include <pango/pango.h>

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

namespace iplug::igraphics {

// Pango layouts of one context, kept by (font id, size, text) so a text drawn again in the next frame is not
// shaped again. Holds at most `capacity` layouts and drops the least recently used one beyond that.
class LayoutCache {
public:
    struct Line {
        PangoLayout* layout = nullptr;
        float width = 0.0f;
        float logicalX = 0.0f;
        float baseline = 0.0f; // from the layout's top
        guint serial = 0;      // the context's serial when the figures were taken
    };

    explicit LayoutCache(std::size_t capacity);
    ~LayoutCache();
    LayoutCache(const LayoutCache&) = delete;
    LayoutCache& operator=(const LayoutCache&) = delete;

    // The line laid out in context in the font's family and weight at emSize (Pango units), for the style
    // (fontId, size); the cache owns it. A changed context (a new scale) lays the line out again.
    const Line& get(PangoContext* context, const PangoFontDescription* font, double emSize, const std::string& fontId,
                    float size, const std::string& utf8);
    void clear();

private:
    struct Entry {
        std::string key;
        Line line;
    };

    std::size_t mCapacity;
    std::list<Entry> mEntries; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> mIndex;
};

} // namespace iplug::igraphics
