-- Second process: reopens the session whose state the test wrote, plays a trigger note with the
-- transport rolling, prints what the plug-in sent, and saves again.
-- Usage: ardour7-lua StateReload.lua <session folder>
local drums = dofile(debug.getinfo(1, "S").source:sub(2):match("(.*/)") .. "Drums.lua")
assert(load_session(arg[1], "state"), "the session did not load")
local track = Session:route_by_name("Drums")
assert(not track:isnil(), "no track")
local capture = track:nth_plugin(1)
assert(not capture:isnil(), "no capture processor")
ARDOUR.LuaAPI.wait_for_process_callback(20, 5000)

local send = drums.sender(track)

Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
for _ = 1, 200 do
  if Session:transport_rolling() then break end
  ARDOUR.LuaAPI.usleep(10000)
end
assert(Session:transport_rolling(), "the transport does not roll")
send({ 0x90, 60, 100 })
-- Half a second at 120 beats per minute is four 16ths: the pattern's first hits.
ARDOUR.LuaAPI.usleep(600000)
ARDOUR.LuaAPI.wait_for_process_callback(5, 3000)
send({ 0x80, 60, 0 })
Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.wait_for_process_callback(10, 3000)

for _, message in ipairs(drums.captured(capture)) do
  print("sent " .. message)
end
Session:save_state("", false, false, false, false, false)
close_session()
quit()
