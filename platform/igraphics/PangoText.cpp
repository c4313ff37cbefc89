/*
 * Measures and draws text with Pango on Cairo, in fonts that loadFont has registered under an id.
 * Both paths look the id up, turn the style's height into an em size, get a shaped line from a
 * LayoutCache and place it by the same alignment rule; measuring has one fixed context, drawing
 * one for each recent transformation. Loading a font empties the layout caches, since their keys
 * name the id and not the font behind it.
 */
#include "platform/igraphics/PangoText.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <map>
#include <mutex>
#include <thread>
#include <numbers>
#include <strings.h>

namespace iplug::igraphics {

namespace {

constexpr double kReferenceEm = 1000.0;

// The installed family that stands in for a requested one.
std::string standIn(const std::string& family)
{
    return strcasecmp(family.c_str(), "Arial") == 0 ? "Liberation Sans" : family;
}

// Whether fontconfig has a font of this family itself, not merely a substitute for it.
bool installed(const std::string& family, bool bold)
{
    // Fontconfig answers with the nearest font it has, so a match alone proves nothing: its first
    // family name must equal the requested one, ignoring case. A missing "Foo" answered by "DejaVu
    // Sans" gives false.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool found = false;
    FcChar8* matched = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch)
        found = strcasecmp(reinterpret_cast<const char*>(matched), family.c_str()) == 0;
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return found;
}

// Enough for every text of a busy frame, measured or drawn.
constexpr std::size_t kCachedLayouts = 1024;
// A frame that cycles through more transformations than this drops a context, with its lines,
// before it comes round again.
constexpr std::size_t kDrawContexts = 4;

void setUnhinted(PangoContext* context, const cairo_font_options_t* options)
{
    pango_cairo_context_set_font_options(context, options);
    pango_context_set_round_glyph_positions(context, FALSE);
}

// One font map for each thread that draws text, kept for the program's life: the fonts, sizes and
// fallbacks one window loads serve every later window, which then opens without loading them again. Pango's
// font maps are for one thread at a time; the maps go with the program, not with a thread, so that a
// library holding them can still be unloaded.
PangoFontMap* threadFontMap()
{
    struct Maps {
        std::mutex lock;
        std::map<std::thread::id, PangoFontMap*> byThread;
        ~Maps()
        {
            for (auto& [thread, map] : byThread)
                g_object_unref(map);
        }
    };
    static Maps maps;
    const std::lock_guard held(maps.lock);
    PangoFontMap*& map = maps.byThread[std::this_thread::get_id()];
    // The table keeps one reference and the caller gets another, which it must release, so the map
    // outlives the last PangoText. A new thread that is given an ended thread's id takes over its
    // map.
    if (!map)
        map = pango_cairo_font_map_new();
    return PANGO_FONT_MAP(g_object_ref(map));
}

// Exact comparison, translation included: two texts turned by the same angle about different
// centres differ in x0 or y0 and so get separate contexts.
bool operator==(const cairo_matrix_t& a, const cairo_matrix_t& b)
{
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
}

} // namespace

PangoText::PangoText()
    : mFontMap(threadFontMap()), mMeasureContext(pango_font_map_create_context(mFontMap)),
      mOptions(cairo_font_options_create()), mMeasured(kCachedLayouts)
{
    // Unhinted metrics keep a text's width proportional to its size at every scale.
    cairo_font_options_set_antialias(mOptions, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(mOptions, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(mOptions, CAIRO_HINT_METRICS_OFF);
    setUnhinted(mMeasureContext, mOptions);
}

PangoText::~PangoText()
{
    // Members are destroyed after this body, so the layouts are dropped by hand, ahead of the
    // contexts and the font map they came from.
    mMeasured.clear();
    dropDrawContexts();
    for (auto& [id, font] : mFonts)
        pango_font_description_free(font.description);
    g_object_unref(mMeasureContext);
    g_object_unref(mFontMap);
    cairo_font_options_destroy(mOptions);
}

bool PangoText::loadFont(const std::string& id, const std::string& family, ETextStyle style)
{
    const std::string name = standIn(family);
    const bool bold = style == ETextStyle::Bold;
    if (!installed(name, bold))
        return false;
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, name.c_str());
    pango_font_description_set_weight(description, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(description, kReferenceEm * PANGO_SCALE);
    PangoFont* loaded = pango_font_map_load_font(mFontMap, mMeasureContext, description);
    if (!loaded) {
        pango_font_description_free(description);
        return false;
    }
    PangoFontMetrics* metrics = pango_font_get_metrics(loaded, nullptr);
    const double ascent = pango_font_metrics_get_ascent(metrics);
    const double height = ascent + pango_font_metrics_get_descent(metrics);
    pango_font_metrics_unref(metrics);
    g_object_unref(loaded);
    if (height <= 0.0) {
        pango_font_description_free(description);
        return false;
    }
    // With an ascent of 900 and a descent of 300 on the 1000 em, emPerHeight is 0.833 and
    // ascentPerHeight 0.75: a style of size 12 then gets an em of 10 and a baseline 9 below its
    // top.
    Font font{description, float(kReferenceEm * PANGO_SCALE / height), float(ascent / height)};
    mMeasured.clear();
    dropDrawContexts();
    if (auto old = mFonts.find(id); old != mFonts.end()) {
        pango_font_description_free(old->second.description);
        old->second = font;
    } else {
        mFonts.emplace(id, font);
    }
    return true;
}

// The targets are image surfaces, whose font options are all alike, so the transformation tells the contexts
// apart.
PangoText::DrawContext& PangoText::drawContextFor(cairo_t* cr)
{
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    for (auto it = mDrawContexts.begin(); it != mDrawContexts.end(); ++it)
        if (it->matrix == matrix) {
            mDrawContexts.splice(mDrawContexts.begin(), mDrawContexts, it);
            return mDrawContexts.front();
        }
    if (mDrawContexts.size() >= kDrawContexts) {
        mDrawContexts.back().lines.reset();
        g_object_unref(mDrawContexts.back().context);
        mDrawContexts.pop_back();
    }
    PangoContext* context = pango_font_map_create_context(mFontMap);
    pango_cairo_update_context(cr, context);
    // These options take precedence over the ones the update read from the target surface, so
    // drawing stays as unhinted as measuring.
    setUnhinted(context, mOptions);
    mDrawContexts.push_front({matrix, context, std::make_unique<LayoutCache>(kCachedLayouts)});
    return mDrawContexts.front();
}

void PangoText::dropDrawContexts()
{
    for (DrawContext& d : mDrawContexts) {
        d.lines.reset();
        g_object_unref(d.context);
    }
    mDrawContexts.clear();
}

const PangoText::Font* PangoText::find(const std::string& id) const
{
    const auto found = mFonts.find(id);
    return found == mFonts.end() ? nullptr : &found->second;
}

const LayoutCache::Line& PangoText::layOut(LayoutCache& cache, PangoContext* context, const Font& font,
                                           const IText& text, const std::string& utf8)
{
    const double emSize = double(text.mSize * font.emPerHeight) * PANGO_SCALE;
    return cache.get(context, font.description, emSize, text.mFont, text.mSize, utf8);
}

// Bounds from 10 to 110 and a width of 40 give a left edge of 10, 40 or 70 for near, centre and
// far. Text wider than the bounds sticks out of them.
IRECT PangoText::place(const IText& text, float width, const IRECT& bounds)
{
    const float x = text.mAlign == EAlign::Near     ? bounds.L
                    : text.mAlign == EAlign::Center ? bounds.MW() - 0.5f * width
                                                    : bounds.R - width;
    const float y = text.mVAlign == EVAlign::Top      ? bounds.T
                    : text.mVAlign == EVAlign::Middle ? bounds.MH() - 0.5f * text.mSize
                                                      : bounds.B - text.mSize;
    return {x, y, x + width, y + text.mSize};
}

// bounds comes in as the area to align in and goes out as the text's box. An unknown font, empty
// text or a size of zero or less gives width 0 and a box of no width. The style's angle is
// ignored.
float PangoText::measure(const IText& text, const std::string& utf8, IRECT& bounds) const
{
    const Font* font = find(text.mFont);
    float width = 0.0f;
    if (font && text.mSize > 0.0f && !utf8.empty())
        width = layOut(mMeasured, mMeasureContext, *font, text, utf8).width;
    bounds = place(text, width, bounds);
    return width;
}

void PangoText::draw(cairo_t* cr, const IText& text, const std::string& utf8, const IRECT& bounds)
{
    const Font* font = find(text.mFont);
    if (!font || text.mSize <= 0.0f || utf8.empty())
        return;
    cairo_save(cr);
    // Turns about the centre of bounds, clockwise for positive angles on Cairo's downward y axis.
    // This comes before drawContextFor, which picks the context by the current matrix.
    if (text.mAngle != 0.0f) {
        cairo_translate(cr, bounds.MW(), bounds.MH());
        cairo_rotate(cr, text.mAngle * std::numbers::pi / 180.0);
        cairo_translate(cr, -bounds.MW(), -bounds.MH());
    }
    DrawContext& drawing = drawContextFor(cr);
    const LayoutCache::Line& line = layOut(*drawing.lines, drawing.context, *font, text, utf8);
    const IRECT box = place(text, line.width, bounds);
    const float baseline = box.T + text.mSize * font->ascentPerHeight;
    // Pango draws from the layout's top, so the layout's own baseline is taken off: for a baseline
    // at 29 and a layout baseline of 11 it starts at 18. A taller fallback font thus leaves the
    // drawn baseline in place.
    cairo_move_to(cr, box.L - line.logicalX, baseline - line.baseline);
    pango_cairo_show_layout(cr, line.layout);
    cairo_restore(cr);
}

} // namespace iplug::igraphics
