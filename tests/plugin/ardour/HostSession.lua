-- Puts the plug-in on a MIDI track in a headless session and checks, through what leaves it,
-- its parameters, what passes and what is consumed, and that nothing passes while bypassed.
local session = create_session(arg[1], "clatterpine", 48000)
assert(session, "no session")
local drums = dofile(debug.getinfo(1, "S").source:sub(2):match("(.*/)") .. "Drums.lua")

local track, plugin, capture = drums.make_track()

local check, finish = drums.checks()

-- The parameters by name and range, the framework's bypass last; the hidden proxies are not listed.
local expected = { { "Edit (internal, do not automate)", 0, 1000000 }, { "Swing", 0, 100 } }
for lane = 1, 16 do expected[lane + 2] = { "Mute " .. lane, 0, 1 } end
for lane = 1, 16 do expected[lane + 18] = { "Solo " .. lane, 0, 1 } end
expected[35] = { "Bypass", 0, 1 }
local plug = plugin:to_insert():plugin(0)
check(plug:parameter_count() == #expected, "parameter count " .. plug:parameter_count())
for i = 0, math.min(plug:parameter_count(), #expected) - 1 do
  local _, t = plug:get_parameter_descriptor(i, ARDOUR.ParameterDescriptor())
  local want = expected[i + 1]
  check(plug:parameter_label(i) == want[1], "parameter " .. i .. " is " .. plug:parameter_label(i))
  check(t[2].lower == want[2] and t[2].upper == want[3],
    "range of " .. want[1] .. ": " .. t[2].lower .. " to " .. t[2].upper)
  check(ARDOUR.LuaAPI.get_processor_param(plugin, i, true) == 0, want[1] .. " starts at 0")
end

-- Ardour keeps values as single-precision normalised numbers; whole values come back whole.
for _, case in ipairs({ { 0, 249 }, { 0, 999999 }, { 1, 29 }, { 1, 57 }, { 1, 58 }, { 1, 0 } }) do
  check(ARDOUR.LuaAPI.set_processor_param(plugin, case[1], case[2]), "set parameter " .. case[1])
  local value = ARDOUR.LuaAPI.get_processor_param(plugin, case[1], true)
  check(value == case[2], "parameter " .. case[1] .. " set to " .. case[2] .. " reads " .. tostring(value))
end

local send = drums.sender(track)
local function settle()
  ARDOUR.LuaAPI.wait_for_process_callback(20, 5000)
end

settle()
send({ 0x90, 40, 100 }); send({ 0x80, 40, 64 })   -- outside the capture range: passes
send({ 0x91, 60, 100 }); send({ 0x81, 60, 0 })    -- inside it: consumed
send({ 0xB2, 7, 99 })                             -- control change: passes
send({ 0xE3, 0x05, 0x50 })                        -- pitch bend: passes
settle()

plugin:to_insert():enable(false) -- Ardour bypasses through the plug-in's bypass parameter
settle()
check(ARDOUR.LuaAPI.get_processor_param(plugin, 34, true) == 1, "bypass parameter set")
send({ 0x90, 42, 100 }); send({ 0x80, 42, 0 }); send({ 0xB2, 7, 11 })
settle()

local want = { { 0x90, 40, 100 }, { 0x80, 40, 64 }, { 0xB2, 7, 99 }, { 0xE3, 5, 80 } }
local got = drums.captured(capture)
local count = #got
print("passed: " .. table.concat(got, ", "))
check(count == #want, "passed " .. count .. " messages, not " .. #want)
for k = 1, math.min(count, #want) do
  check(got[k] == string.format("%02X %d %d", want[k][1], want[k][2], want[k][3]), "message " .. k .. ": " .. got[k])
end

finish()
