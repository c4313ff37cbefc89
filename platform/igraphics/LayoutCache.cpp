/*
 * Lays out lines of text with Pango and keeps them with their measurements. A hit moves its entry
 * to the front of the list; a miss drops the back entry if the cache is full, then adds a new one.
 * The list owns the layouts and the map holds iterators into it, so the two must change together.
 */
#include "platform/igraphics/LayoutCache.h"

#include <cstring>

namespace iplug::igraphics {

namespace {

std::string keyOf(const std::string& fontId, float size, const std::string& utf8)
{
    std::string key;
    key.reserve(fontId.size() + sizeof size + utf8.size() + 1);
    // The zero byte marks where the font id ends; the size has a fixed width, so the text needs no
    // separator.
    key.append(fontId).push_back('\0');
    char bytes[sizeof size];
    std::memcpy(bytes, &size, sizeof size);
    key.append(bytes, sizeof size);
    key.append(utf8);
    return key;
}

void measure(PangoContext* context, LayoutCache::Line& line)
{
    PangoRectangle logical;
    pango_layout_get_extents(line.layout, nullptr, &logical);
    // Pango counts 1024 units to one, so a logical width of 20480 gives 20.
    line.width = float(logical.width) / PANGO_SCALE;
    line.logicalX = float(logical.x) / PANGO_SCALE;
    line.baseline = float(pango_layout_get_baseline(line.layout)) / PANGO_SCALE;
    line.serial = pango_context_get_serial(context);
}

LayoutCache::Line layOut(PangoContext* context, const PangoFontDescription* font, double emSize,
                         const std::string& utf8)
{
    PangoFontDescription* description = pango_font_description_copy(font);
    pango_font_description_set_absolute_size(description, emSize);
    LayoutCache::Line line;
    line.layout = pango_layout_new(context);
    pango_layout_set_font_description(line.layout, description);
    pango_font_description_free(description);
    pango_layout_set_single_paragraph_mode(line.layout, TRUE);
    pango_layout_set_text(line.layout, utf8.c_str(), int(utf8.size()));
    measure(context, line);
    return line;
}

} // namespace

// At least one entry is allowed, so a full cache has a back entry to drop.
LayoutCache::LayoutCache(std::size_t capacity) : mCapacity(capacity < 1 ? 1 : capacity) {}

LayoutCache::~LayoutCache()
{
    clear();
}

// emSize is not in the key, so it must follow from fontId and size. The reference holds until the
// entry is dropped or cleared.
const LayoutCache::Line& LayoutCache::get(PangoContext* context, const PangoFontDescription* font, double emSize,
                                          const std::string& fontId, float size, const std::string& utf8)
{
    std::string key = keyOf(fontId, size, utf8);
    if (auto found = mIndex.find(key); found != mIndex.end()) {
        // Splicing relinks the node without copying it, so the iterator in the map stays valid.
        mEntries.splice(mEntries.begin(), mEntries, found->second);
        Line& line = found->second->line;
        if (line.serial != pango_context_get_serial(context)) {
            pango_layout_context_changed(line.layout);
            measure(context, line);
        }
        return line;
    }
    if (mEntries.size() >= mCapacity) {
        g_object_unref(mEntries.back().line.layout);
        // The map entry goes first, because its key is read from the list node.
        mIndex.erase(mEntries.back().key);
        mEntries.pop_back();
    }
    mEntries.push_front({key, layOut(context, font, emSize, utf8)});
    mIndex.emplace(std::move(key), mEntries.begin());
    return mEntries.front().line;
}

void LayoutCache::clear()
{
    for (Entry& e : mEntries)
        g_object_unref(e.line.layout);
    mEntries.clear();
    mIndex.clear();
}

} // namespace iplug::igraphics
