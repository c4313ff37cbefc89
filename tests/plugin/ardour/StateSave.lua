-- First process: a headless session with the plug-in on a MIDI track and a capture after it, saved.
-- Usage: ardour7-lua StateSave.lua <session folder>
assert(create_session(arg[1], "state", 48000), "no session")
local midi = ARDOUR.DataType("midi")
local track = Session:new_midi_track(ARDOUR.ChanCount(midi, 1), ARDOUR.ChanCount(midi, 1), false,
  ARDOUR.PluginInfo(), nil, nil, 1, "Drums", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal,
  true, false):front()
local plugin = ARDOUR.LuaAPI.new_plugin(Session, "Clatterpine", ARDOUR.PluginType.VST3, "")
assert(not plugin:isnil(), "Clatterpine was not found")
assert(track:add_processor_by_index(plugin, 0, nil, true) == 0, "Clatterpine was not added")
local capture = ARDOUR.LuaAPI.new_luaproc(Session, "Clatterpine Test Capture")
assert(not capture:isnil(), "no capture processor")
assert(track:add_processor_by_index(capture, 1, nil, true) == 0, "the capture processor was not added")
ARDOUR.LuaAPI.wait_for_process_callback(10, 3000)
Session:save_state("", false, false, false, false, false)
close_session()
quit()
