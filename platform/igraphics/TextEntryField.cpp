/*
 * Adapts stb_textedit to a one-line field of Unicode code points. The macros connect the library
 * to EditedText, which holds and measures the text, and Editor pairs that with the library's
 * cursor, selection and undo state. The key method handles confirm, cancel, select-all and the
 * clipboard itself, then hands editing keys and typed characters to the library. Text enters and
 * leaves as UTF-8, but positions count code points, and incoming text passes through printable
 * first.
 */
#include "platform/igraphics/TextEntryField.h"

#include "platform/igraphics/DesktopServices.h"
#include "platform/igraphics/Utf8.h"

#include <algorithm>
#include <string>

namespace iplug::igraphics {

namespace {

// Code points end at 0x10FFFF, so a key value carrying either of these bits cannot be mistaken for
// a typed character.
constexpr int kKeyBit = 0x40000000;
constexpr int kShiftBit = 0x20000000;

// The text being edited, as stb_textedit reaches it.
struct EditedText {
    std::u32string text;
    int maxChars = 0;
    TextEntryField::Measure measure;

    int length() const { return int(text.size()); }
    // Measures the character alone, so spacing that depends on its neighbours is not included,
    // unlike in widthOf, which measures a whole prefix.
    float charWidth(int i) const { return measure(toUtf8(text.substr(std::size_t(i), 1))); }
    float rowWidth(int start) const
    {
        float width = 0.0f;
        for (int i = start; i < length(); ++i)
            width += charWidth(i);
        return width;
    }
    int insert(int at, const char32_t* chars, int count)
    {
        // All or nothing: an insertion that would exceed the limit changes nothing, and 0 tells
        // the library it failed.
        if (length() + count > maxChars)
            return 0;
        text.insert(std::size_t(at), chars, std::size_t(count));
        return 1;
    }
    void erase(int at, int count) { text.erase(std::size_t(at), std::size_t(count)); }
};

// The one row of a single-line field.
template <typename Row> void layOutRow(Row* row, const EditedText& edited, int start)
{
    // The row spans heights 0 to 1 and takes all the remaining characters, so the library never
    // finds a second row.
    row->x0 = 0.0f;
    row->x1 = edited.rowWidth(start);
    row->baseline_y_delta = 1.0f;
    row->ymin = 0.0f;
    row->ymax = 1.0f;
    row->num_chars = edited.length() - start;
}

} // namespace

} // namespace iplug::igraphics

// These definitions must stand before the include below, because the library's implementation is
// compiled against them.
#define STB_TEXTEDIT_CHARTYPE char32_t
#define STB_TEXTEDIT_STRING iplug::igraphics::EditedText
#define STB_TEXTEDIT_STRINGLEN(obj) (obj)->length()
#define STB_TEXTEDIT_LAYOUTROW(row, obj, start) iplug::igraphics::layOutRow(row, *(obj), start)
#define STB_TEXTEDIT_GETWIDTH(obj, start, i) (obj)->charWidth(i)
// Editing keys give -1, which the library does not insert as text.
#define STB_TEXTEDIT_KEYTOTEXT(key) (((key) & iplug::igraphics::kKeyBit) ? -1 : (key))
#define STB_TEXTEDIT_GETCHAR(obj, i) (obj)->text[std::size_t(i)]
#define STB_TEXTEDIT_NEWLINE U'\n'
#define STB_TEXTEDIT_IS_SPACE(ch) ((ch) == U' ')
#define STB_TEXTEDIT_DELETECHARS(obj, at, count) (obj)->erase(at, count)
#define STB_TEXTEDIT_INSERTCHARS(obj, at, chars, count) (obj)->insert(at, chars, count)
#define STB_TEXTEDIT_K_SHIFT iplug::igraphics::kShiftBit
#define STB_TEXTEDIT_K_LEFT (iplug::igraphics::kKeyBit | 1)
#define STB_TEXTEDIT_K_RIGHT (iplug::igraphics::kKeyBit | 2)
#define STB_TEXTEDIT_K_UP (iplug::igraphics::kKeyBit | 3)
#define STB_TEXTEDIT_K_DOWN (iplug::igraphics::kKeyBit | 4)
#define STB_TEXTEDIT_K_LINESTART (iplug::igraphics::kKeyBit | 5)
#define STB_TEXTEDIT_K_LINEEND (iplug::igraphics::kKeyBit | 6)
#define STB_TEXTEDIT_K_TEXTSTART (iplug::igraphics::kKeyBit | 7)
#define STB_TEXTEDIT_K_TEXTEND (iplug::igraphics::kKeyBit | 8)
#define STB_TEXTEDIT_K_DELETE (iplug::igraphics::kKeyBit | 9)
#define STB_TEXTEDIT_K_BACKSPACE (iplug::igraphics::kKeyBit | 10)
#define STB_TEXTEDIT_K_UNDO (iplug::igraphics::kKeyBit | 11)
#define STB_TEXTEDIT_K_REDO (iplug::igraphics::kKeyBit | 12)
#define STB_TEXTEDIT_K_WORDLEFT (iplug::igraphics::kKeyBit | 13)
#define STB_TEXTEDIT_K_WORDRIGHT (iplug::igraphics::kKeyBit | 14)
#define STB_TEXTEDIT_K_PGUP (iplug::igraphics::kKeyBit | 15)
#define STB_TEXTEDIT_K_PGDOWN (iplug::igraphics::kKeyBit | 16)
#define STB_TEXTEDIT_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_textedit.h>
#pragma GCC diagnostic pop

namespace iplug::igraphics {

// Defined after the include because it holds the library's state type by value.
struct TextEntryField::Editor {
    EditedText edited;
    STB_TexteditState state{};
};

namespace {

// The editing key stb_textedit knows for a key press, or 0.
int editingKey(const IKeyPress& key)
{
    const int shift = key.S ? kShiftBit : 0;
    switch (key.VK) {
    case vk::kLeft: return (key.C ? STB_TEXTEDIT_K_WORDLEFT : STB_TEXTEDIT_K_LEFT) | shift;
    case vk::kRight: return (key.C ? STB_TEXTEDIT_K_WORDRIGHT : STB_TEXTEDIT_K_RIGHT) | shift;
    case vk::kHome: return STB_TEXTEDIT_K_LINESTART | shift;
    case vk::kEnd: return STB_TEXTEDIT_K_LINEEND | shift;
    case vk::kBack: return STB_TEXTEDIT_K_BACKSPACE;
    case vk::kDelete: return STB_TEXTEDIT_K_DELETE;
    // Ctrl+Z undoes and Ctrl+Shift+Z redoes; without Ctrl the result is 0 and the letter is typed.
    case vk::kZ: return key.C ? (key.S ? STB_TEXTEDIT_K_REDO : STB_TEXTEDIT_K_UNDO) : 0;
    case vk::kY: return key.C ? STB_TEXTEDIT_K_REDO : 0;
    default: return 0;
    }
}

// One line of typed or pasted text: control characters are dropped.
std::u32string printable(const std::u32string& text)
{
    std::u32string kept;
    for (char32_t c : text)
        if (c >= 32 && c != 127)
            kept.push_back(c);
    return kept;
}

} // namespace

TextEntryField::TextEntryField(IControl& control, const IText& style, const IRECT& bounds, const char* initial,
                               int valueIndex, int maxChars, Measure measure)
    : mControl(control), mStyle(style), mBounds(bounds), mValueIndex(valueIndex),
      mEditor(std::make_unique<Editor>())
{
    EditedText& edited = mEditor->edited;
    edited.maxChars = maxChars < 0 ? 0 : maxChars;
    edited.measure = std::move(measure);
    // Filtering comes before the cut, so dropped characters do not use up the limit, which counts
    // code points and not bytes.
    edited.text = printable(toCodePoints(initial ? initial : "")).substr(0, std::size_t(edited.maxChars));
    // The 1 selects single-line mode. This resets the cursor, so the cursor is moved to the end
    // afterwards.
    stb_textedit_initialize_state(&mEditor->state, 1);
    mEditor->state.cursor = edited.length();
}

// Defined here, where Editor is complete, because unique_ptr needs the full type to delete it.
TextEntryField::~TextEntryField() = default;

TextEntryField::KeyResult TextEntryField::key(const IKeyPress& key, DesktopServices& services)
{
    if (key.VK == vk::kReturn)
        return KeyResult::Confirm;
    if (key.VK == vk::kEscape)
        return KeyResult::Cancel;
    EditedText& e = mEditor->edited;
    STB_TexteditState& state = mEditor->state;
    if (key.C && key.VK == vk::kA) {
        state.select_start = 0;
        state.select_end = e.length();
        return KeyResult::Edited;
    }
    if (key.C && (key.VK == vk::kC || key.VK == vk::kX)) {
        const int from = selectionStart();
        const int to = selectionEnd();
        // Without a selection, copy and cut leave the clipboard as it was. The text is copied out
        // before the cut removes it.
        if (from < to) {
            services.setClipboardText(toUtf8(e.text.substr(std::size_t(from), std::size_t(to - from))));
            if (key.VK == vk::kX)
                stb_textedit_cut(&e, &state);
        }
        return KeyResult::Edited;
    }
    if (key.C && key.VK == vk::kV) {
        std::string pasted;
        if (services.getClipboardText(pasted)) {
            std::u32string chars = printable(toCodePoints(pasted));
            const int kept = e.length() - (selectionEnd() - selectionStart());
            // Pasting replaces the selection, so selected characters count as room. With a limit
            // of 10, 8 characters and 3 of them selected, 5 are kept and a paste of 7 is trimmed
            // to 5. Untrimmed, insert would refuse the whole paste.
            chars.resize(std::size_t(std::clamp(e.maxChars - kept, 0, int(chars.size()))));
            stb_textedit_paste(&e, &state, chars.data(), int(chars.size()));
        }
        return KeyResult::Edited;
    }
    // Checked before typed text, so a key such as Backspace edits even if it also carries a
    // character.
    if (const int editing = editingKey(key)) {
        stb_textedit_key(&e, &state, editing);
        return KeyResult::Edited;
    }
    // Ctrl combinations not handled above type nothing.
    if (!key.C)
        for (char32_t c : printable(toCodePoints(key.utf8)))
            stb_textedit_key(&e, &state, int(c));
    return KeyResult::Edited;
}

void TextEntryField::click(float x)
{
    // The library expects x measured from the start of the text; 0.5 is the middle of the row that
    // layOutRow describes.
    stb_textedit_click(&mEditor->edited, &mEditor->state, x - textLeft(), 0.5f);
}

std::string TextEntryField::text() const
{
    return toUtf8(mEditor->edited.text);
}

int TextEntryField::cursor() const
{
    return mEditor->state.cursor;
}

int TextEntryField::selectionStart() const
{
    // Selecting backwards leaves select_start above select_end, so callers get the two in order.
    // Equal values mean no selection.
    return std::min(mEditor->state.select_start, mEditor->state.select_end);
}

int TextEntryField::selectionEnd() const
{
    return std::max(mEditor->state.select_start, mEditor->state.select_end);
}

float TextEntryField::widthOf(int count) const
{
    return mEditor->edited.measure(toUtf8(mEditor->edited.text.substr(0, std::size_t(count))));
}

float TextEntryField::textLeft() const
{
    // Centred and far-aligned text starts elsewhere as its width changes, so this is computed anew
    // on each call.
    const float width = widthOf(mEditor->edited.length());
    switch (mStyle.mAlign) {
    case EAlign::Near: return mBounds.L;
    case EAlign::Center: return mBounds.MW() - 0.5f * width;
    case EAlign::Far: return mBounds.R - width;
    }
    return mBounds.L;
}

} // namespace iplug::igraphics
