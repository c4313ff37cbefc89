/*
 * Decides which key presses the editor takes and turns them into its own keys or into typed text.
 * OnKeyDown passes through handleKey to handleKeyDown, which types into an open name or looks the
 * code up in a table. A taken key is marked by its code, and takeKeyUp later uses up that mark
 * when the key is released.
 */
#include "editor/surface/GridControl.h"

#include "editor/surface/KeyTaken.h"

#include <string>

using cpn::Key;

namespace {

struct KeyCode {
    int virtualKey;
    Key key;
};

// Plus and Minus are listed twice, for the numeric pad (107, 109) and for the main keys (187,
// 189).
constexpr KeyCode kKeyTable[] = {
    {37, Key::Left},     {39, Key::Right},     {38, Key::Up},          {40, Key::Down},
    {13, Key::Enter},    {107, Key::Plus},     {187, Key::Plus},       {109, Key::Minus},
    {189, Key::Minus},   {8, Key::Backspace},  {27, Key::Escape},      {219, Key::BracketLeft},
    {221, Key::BracketRight}, {77, Key::M},    {83, Key::S},           {33, Key::PageUp},
    {34, Key::PageDown},
};

constexpr int kEscapeCode = 27;
constexpr int kReturnCode = 13;
constexpr int kBackspaceCode = 8;

// While a name is typed every key belongs to it; only printable ASCII is appended.
bool typeIntoName(cpn::Editor& editor, const GridControl::IKeyPress& key)
{
    switch (key.VK) {
    case kEscapeCode: editor.keyDown(Key::Escape, false, false); return true;
    case kReturnCode: editor.keyDown(Key::Enter, false, false); return true;
    case kBackspaceCode: editor.keyDown(Key::Backspace, false, false); return true;
    default: break;
    }
    // Only the first byte counts. A character of several UTF-8 bytes starts above 126, so it adds
    // nothing to the name, yet its key is still taken.
    const auto first = static_cast<unsigned char>(key.utf8[0]);
    if (first >= 32 && first <= 126)
        editor.textInput(std::string(1, char(first)));
    return true;
}

} // namespace

bool GridControl::mapKey(int virtualKey, Key& key)
{
    for (const KeyCode& entry : kKeyTable) {
        if (entry.virtualKey == virtualKey) {
            key = entry.key;
            return true;
        }
    }
    return false;
}

// Keys with alt never reach the editor; command keys go to it even while a name is typed.
bool GridControl::handleKeyDown(cpn::Editor& editor, const IKeyPress& key)
{
    if (key.A)
        return false;
    if (editor.nameEntry >= 0 && !key.C)
        return typeIntoName(editor, key);
    Key mapped;
    if (!mapKey(key.VK, mapped))
        return false;
    return editor.keyDown(mapped, key.S, key.C);
}

bool GridControl::handleKey(cpn::Editor& editor, const IKeyPress& key)
{
    // A refused key must stay unmarked, or its key-up would be swallowed although its key-down was
    // not.
    if (!handleKeyDown(editor, key))
        return false;
    cpn::markKeyTaken(key.VK);
    return true;
}

bool GridControl::takeKeyUp(const IKeyPress& key)
{
    return cpn::takeKeyTaken(key.VK);
}

bool GridControl::OnKeyDown(float, float, const IKeyPress& key)
{
    if (!handleKey(mEditor, key))
        return false;
    SetDirty(false);
    return true;
}
