-- Second process: reopens the session whose state the test wrote (pattern 60, the kick on every beat), plays the
-- trigger region from the start and checks what the plug-in sent: the kick on each of the sixteen beats the trigger
-- holds, within a sample of the reference note that passed with it, and nothing at the bar line where the trigger
-- ends. Ardour gives positions rounded to 1/1920 of a quarter note, which put a kick up to 6 samples early.
-- Usage: ardour7-lua TriggerPlay.lua <session folder>
local drums = dofile(debug.getinfo(1, "S").source:sub(2):match("(.*/)") .. "Drums.lua")
assert(load_session(arg[1], "trigger"), "the session did not load")
local track = Session:route_by_name("Drums")
assert(not track:isnil(), "no track")
local capture = track:nth_plugin(1)
assert(not capture:isnil(), "no capture processor")
ARDOUR.LuaAPI.wait_for_process_callback(20, 5000)

local check, finish = drums.checks()

Session:request_locate(0, false, ARDOUR.LocateTransportDisposition.MustStop, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.wait_for_process_callback(10, 3000)
Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
local last = 17 * 24000
for _ = 1, 3000 do
  if Session:transport_sample() > last then break end
  ARDOUR.LuaAPI.usleep(10000)
end
check(Session:transport_sample() > last, "the transport did not roll past beat 17")
Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.wait_for_process_callback(10, 3000)

local beats, kicks = {}, {}
for _, m in ipairs(drums.captured_at(capture)) do
  if m.status == 0x91 and m.data1 == 40 then beats[#beats + 1] = m.sample end
  if m.status == 0x99 and m.data1 == 36 and m.data2 > 0 then kicks[#kicks + 1] = m.sample end
end
print("beats: " .. table.concat(beats, " "))
print("kicks: " .. table.concat(kicks, " "))
check(#beats == 17, #beats .. " reference notes, not 17")
check(#kicks == 16, #kicks .. " kicks, not 16")
for k = 1, math.min(#kicks, #beats) do
  check(math.abs(kicks[k] - beats[k]) <= 1, "kick " .. k .. " at " .. kicks[k] .. ", its beat at " .. beats[k])
end
if #beats == 17 then
  for _, at in ipairs(kicks) do
    check(at < beats[17] - 12000, "a kick at " .. at .. ", by the bar line at " .. beats[17])
  end
end
finish()
