#pragma once

#include "platform/igraphics/IGraphicsTypes.h"
#include "platform/igraphics/LayoutCache.h"

#include <cairo.h>
#include <pango/pango.h>

#include <list>
#include <map>
#include <memory>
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
    // Draws valid UTF-8 text in the context's source; a style whose font id is not loaded draws nothing.
    void draw(cairo_t* cr, const IText& text, const std::string& utf8, const IRECT& bounds);

private:
    struct Font {
        PangoFontDescription* description = nullptr;
        float emPerHeight = 1.0f; // em size per unit of ascender-to-descender height
        float ascentPerHeight = 0.8f;
    };
    // A context for drawing under one transformation of the frame, with the lines laid out in it. Pango
    // counts every update of a context as a change that lays each of its lines out again, so each
    // transformation (upright, turned) keeps its own.
    struct DrawContext {
        cairo_matrix_t matrix;
        PangoContext* context;
        std::unique_ptr<LayoutCache> lines;
    };

    const Font* find(const std::string& id) const;
    DrawContext& drawContextFor(cairo_t* cr);
    void dropDrawContexts();
    static const LayoutCache::Line& layOut(LayoutCache& cache, PangoContext* context, const Font& font,
                                           const IText& text, const std::string& utf8);
    // The text's box (advance width by the style's size) placed in bounds by the style's alignment.
    static IRECT place(const IText& text, float width, const IRECT& bounds);

    PangoFontMap* mFontMap;
    PangoContext* mMeasureContext;
    cairo_font_options_t* mOptions;
    std::map<std::string, Font> mFonts;
    mutable LayoutCache mMeasured;
    std::list<DrawContext> mDrawContexts; // most recently used first
};

} // namespace iplug::igraphics
