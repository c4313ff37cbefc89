#pragma once

#include "platform/igraphics/IGraphicsTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace iplug::igraphics {

class IControl;
class DesktopServices;

// The platform text field's editing model: one line of at most a given number of characters, edited with
// stb_textedit. The graphics context owns it while the field is open and draws it over its rectangle.
class TextEntryField {
public:
    // Advance width of a piece of UTF-8 text in the field's style, in units.
    using Measure = std::function<float(const std::string&)>;

    // What a key press did to the field.
    enum class KeyResult { Edited, Confirm, Cancel };

    TextEntryField(IControl& control, const IText& style, const IRECT& bounds, const char* initial,
                   int valueIndex, int maxChars, Measure measure);
    ~TextEntryField();
    TextEntryField(const TextEntryField&) = delete;
    TextEntryField& operator=(const TextEntryField&) = delete;

    KeyResult key(const IKeyPress& key, DesktopServices& services);
    // A press inside the field, in window units: places the cursor.
    void click(float x);

    IControl& control() const { return mControl; }
    const IText& style() const { return mStyle; }
    const IRECT& bounds() const { return mBounds; }
    int valueIndex() const { return mValueIndex; }
    std::string text() const;
    // Positions in characters.
    int cursor() const;
    int selectionStart() const;
    int selectionEnd() const;
    // Where the text starts horizontally, in window units, for the field's alignment.
    float textLeft() const;
    // Advance width of the first count characters.
    float widthOf(int count) const;

    struct Editor; // the stb_textedit state and the text as code points

private:
    IControl& mControl;
    IText mStyle;
    IRECT mBounds;
    int mValueIndex;
    std::unique_ptr<Editor> mEditor;
};

} // namespace iplug::igraphics
