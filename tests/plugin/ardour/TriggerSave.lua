-- First process: a headless session with the plug-in on a MIDI track and a capture after it, and a MIDI region
-- of five bars that holds the trigger note 60 for four, up to the bar line at beat 16, and a reference note 40 on
-- every beat from 0 to 16, which passes the plug-in where Ardour plays it.
-- Usage: ardour7-lua TriggerSave.lua <session folder>
local drums = dofile(debug.getinfo(1, "S").source:sub(2):match("(.*/)") .. "Drums.lua")
assert(create_session(arg[1], "trigger", 48000), "no session")
local track = drums.make_track():to_track()
ARDOUR.LuaAPI.wait_for_process_callback(10, 3000)

-- An empty track bounced gives an empty MIDI region, whose notes are then written; at 120 beats per minute a beat
-- is 24,000 samples.
local region = track:bounce_range(0, 5 * 96000, ARDOUR.InterThreadInfo(), ARDOUR.LuaAPI.nil_proc(), false,
  "Trigger", false)
assert(not region:isnil(), "no region")
track:playlist():add_region(region, Temporal.timepos_t(0), 1, false)
local model = region:to_midiregion():midi_source(0):model()
local notes = model:new_note_diff_command("trigger")
notes:add(ARDOUR.LuaAPI.new_noteptr(0, Temporal.Beats(0, 0), Temporal.Beats(16, 0), 60, 100))
for beat = 0, 16 do
  notes:add(ARDOUR.LuaAPI.new_noteptr(1, Temporal.Beats(beat, 0), Temporal.Beats(0, 480), 40, 50))
end
model:apply_command(Session, notes)
Session:save_state("", false, false, false, false, false)
close_session()
quit()
