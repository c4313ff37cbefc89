// What a new instance starts with: the document, and the user settings read when it is made.
#include "tests/plugin/ClatterpineProbe.h"
#include "tests/plugin/PluginSession.h"

#include "model/NoteNameConvention.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

// The parameters start at 0, the history holds a single entry with ID 0, and the next entry will
// get ID 1.
TEST(Creation, ANewInstanceHoldsTheDefaultProjectAtHistoryEntryZero)
{
    PluginSession session;
    const cpn::Document& document = ClatterpineProbe::document(session.plugin());
    EXPECT_TRUE(document.project == cpn::Project());
    EXPECT_EQ(document.currentId, 0u);
    EXPECT_EQ(document.nextId, 1u);
    ASSERT_EQ(document.history.size(), 1u);
    EXPECT_EQ(document.history.begin()->first, 0u);
    for (int i = 0; i < session.plugin().NParams(); ++i)
        EXPECT_EQ(session.plugin().GetParam(i)->Value(), 0.0) << i;
}

TEST(Creation, UserSettingsSetZoomHintsAndNoteNames)
{
    struct Case {
        const char* name;
        std::optional<std::string> file; // none: no settings file
        float zoom;
        bool hints;
        bool noteNamesC3;
    };
    // The last file is refused as a whole for its zoom of 300: its C3 names and disabled hints,
    // valid in other rows, are dropped too, and the defaults apply.
    const Case cases[] = {
        {"no settings file", std::nullopt, 1.0f, true, false},
        {"zoom 150", R"({"noteNames":"c4","hints":true,"defaultZoom":150})", 1.5f, true, false},
        {"zoom 75", R"({"noteNames":"c4","hints":true,"defaultZoom":75})", 0.75f, true, false},
        {"zoom 200", R"({"noteNames":"c4","hints":true,"defaultZoom":200})", 2.0f, true, false},
        {"C3 names, no hints", R"({"noteNames":"c3","hints":false,"defaultZoom":100})", 1.0f, false, true},
        {"a refused file", R"({"noteNames":"c3","hints":false,"defaultZoom":300})", 1.0f, true, false},
    };
    // The process ID keeps test processes that run at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("cpn-plugin-settings-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        // Starts from an empty folder, or the case without a file would read the one left by an
        // earlier case.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        if (c.file)
            std::ofstream(folder / "settings.json") << *c.file;
        // Has to be set before the session is made, since the settings are read when the instance
        // is created.
        setenv("CPN_SETTINGS_DIR", folder.c_str(), 1);
        // Preset to the opposite of what is expected, so the last check passes only if creating
        // the instance really sets this process-wide value.
        cpn::setNoteNamesC3(!c.noteNamesC3);
        {
            // The inner scope destroys the session while the variable and the folder are still in
            // place.
            PluginSession session;
            const cpn::Editor& editor = ClatterpineProbe::editor(session.plugin());
            EXPECT_EQ(editor.zoom, c.zoom) << c.name;
            EXPECT_EQ(editor.settings.hints, c.hints) << c.name;
            EXPECT_EQ(editor.settings.noteNamesC3, c.noteNamesC3) << c.name;
            EXPECT_EQ(cpn::noteNamesC3(), c.noteNamesC3) << c.name;
        }
        unsetenv("CPN_SETTINGS_DIR");
    }
    std::filesystem::remove_all(folder);
}

} // namespace
