#pragma once

#include "editor/drawing/EditorDrawing.h"
#include "tests/igraphics/RecordingGraphics.h"
#include "tools/scenes/EditorScenes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cpn::test {

// An editor scene drawn into the recording back end, with look-ups over what it was asked to draw.
struct RecordedEditor : scenes::EditorScene {
    iplug::igraphics::IGEditorDelegate delegate;
    std::unique_ptr<RecordingGraphics> g;

    GridLayout layout() const { return editor.layout(view.width, view.height); }

    RecordingGraphics& fresh()
    {
        g = std::make_unique<RecordingGraphics>(delegate, int(view.width), int(view.height));
        return *g;
    }

    const std::vector<DrawCall>& draw()
    {
        drawEditor(fresh(), editor, view, logos);
        return g->calls;
    }

    // Index of the first (or last) call that matches, -1 when none does.
    int first(const std::function<bool(const DrawCall&)>& match) const
    {
        for (size_t i = 0; i < g->calls.size(); ++i)
            if (match(g->calls[i]))
                return int(i);
        return -1;
    }
    int last(const std::function<bool(const DrawCall&)>& match) const
    {
        for (size_t i = g->calls.size(); i-- > 0;)
            if (match(g->calls[i]))
                return int(i);
        return -1;
    }

    // Texts drawn in rectangles whose centre lies inside r.
    std::vector<const DrawCall*> textsIn(const Rect& r) const
    {
        std::vector<const DrawCall*> out;
        for (const DrawCall& c : g->calls)
            if (c.op == "DoDrawText" && r.contains((c.values[0] + c.values[2]) / 2.0f, (c.values[1] + c.values[3]) / 2.0f))
                out.push_back(&c);
        return out;
    }

    std::string textIn(const Rect& r) const
    {
        const auto texts = textsIn(r);
        return texts.empty() ? std::string() : texts.front()->text;
    }
};

inline std::function<bool(const DrawCall&)> textIs(const std::string& text)
{
    return [text](const DrawCall& c) { return c.op == "DoDrawText" && c.text == text; };
}

inline std::function<bool(const DrawCall&)> opIs(const std::string& op)
{
    return [op](const DrawCall& c) { return c.op == op; };
}

} // namespace cpn::test
