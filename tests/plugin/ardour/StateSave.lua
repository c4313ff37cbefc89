-- First process: a headless session with the plug-in on a MIDI track and a capture after it, saved.
-- Usage: ardour7-lua StateSave.lua <session folder>
local drums = dofile(debug.getinfo(1, "S").source:sub(2):match("(.*/)") .. "Drums.lua")
assert(create_session(arg[1], "state", 48000), "no session")
drums.make_track()
ARDOUR.LuaAPI.wait_for_process_callback(10, 3000)
Session:save_state("", false, false, false, false, false)
close_session()
quit()
