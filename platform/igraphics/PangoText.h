#pragma once

#include "platform/igraphics/IGraphicsTypes.h"
#include "platform/igraphics/LayoutCache.h"

#include <cairo.h>
#include <pango/pango.h>

#include <map>
#include <string>

namespace iplug::igraphics {

// Text through Pango and fontconfig. Font ids map to installed families ("Arial" resolves to Liberation
// Sans, which has Arial's metrics); characters a font lacks come from another installed font. A style's
// size is the primary font's ascender-to-descender height.
class PangoText {
public:
    PangoText();
    ~PangoText();
    PangoText(const PangoText&) = delete;
    PangoText& operator=(const PangoText&) = delete;

    // False when no installed font has the family, or its stand-in.
    bool loadFont(const std::string& id, const std::string& family, ETextStyle style);
    float measure(const IText& text, const std::string& utf8, IRECT& bounds) const;
    // Draws valid UTF-8 text; a style whose font id is not loaded draws nothing.
    void draw(cairo_t* cr, const IText& text, const std::string& utf8, const IRECT& bounds);

private:
    struct Font {
        PangoFontDescription* description = nullptr;
        float emPerHeight = 1.0f; // em size per unit of ascender-to-descender height
        float ascentPerHeight = 0.8f;
    };
    const Font* find(const std::string& id) const;
    static const LayoutCache::Line& layOut(LayoutCache& cache, PangoContext* context, const Font& font,
                                           const IText& text, const std::string& utf8);
    // The text's box (advance width by the style's size) placed in bounds by the style's alignment.
    static IRECT place(const IText& text, float width, const IRECT& bounds);

    PangoFontMap* mFontMap;
    PangoContext* mMeasureContext;
    // One context for drawing, told of the frame's transformation before each text.
    PangoContext* mDrawContext;
    cairo_font_options_t* mOptions;
    std::map<std::string, Font> mFonts;
    mutable LayoutCache mMeasured;
    LayoutCache mDrawn;
};

} // namespace iplug::igraphics
