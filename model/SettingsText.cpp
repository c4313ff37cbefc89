/*
 * Writes settings as one JSON object and reads them back. Loading fills a local copy and hands it
 * over only after every present member has passed, so a partly valid text changes nothing.
 */
#include "model/Settings.h"

#include "model/TextFieldReaders.h"
#include "model/json/Parse.h"
#include "model/json/Write.h"

namespace cpn {

namespace {

constexpr int32_t kMinZoomPercent = 75;
constexpr int32_t kMaxZoomPercent = 200;

bool readNoteNames(const json::Value& object, bool& c3)
{
    std::string name;
    // The match is exact: "C3" is refused, not taken for c4.
    if (!getString(object, "noteNames", name) || (name != "c3" && name != "c4"))
        return false;
    c3 = name == "c3";
    return true;
}

} // namespace

std::string saveSettings(const Settings& settings)
{
    return "{\"noteNames\":" + json::quote(settings.noteNamesC3 ? "c3" : "c4")
        + ",\"hints\":" + (settings.hints ? "true" : "false")
        + ",\"defaultZoom\":" + std::to_string(settings.defaultZoom) + "}";
}

// Every member may be left out; one that is present must be valid.
bool loadSettings(std::string_view text, Settings& settings)
{
    json::Tree tree;
    if (!json::parse(text, tree) || tree.root().type() != json::Type::Object)
        return false;
    const json::Value& root = tree.root();
    // Starts from the defaults, so "{}" succeeds and resets all three fields.
    Settings read;
    // The readers return false for a missing member as well as a bad one, so find first tells the
    // two apart.
    if ((root.find("noteNames") && !readNoteNames(root, read.noteNamesC3))
        || (root.find("hints") && !getBool(root, "hints", read.hints))
        || (root.find("defaultZoom") && !getInt(root, "defaultZoom", kMinZoomPercent, kMaxZoomPercent, read.defaultZoom)))
        return false;
    settings = read;
    return true;
}

} // namespace cpn
