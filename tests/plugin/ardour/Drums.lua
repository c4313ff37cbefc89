-- Shared by the session scripts: the plug-in on a MIDI track "Drums" with the capture after it, and
-- MIDI sent to that track as if played live.
local drums = {}

function drums.make_track()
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
  return track, plugin, capture
end

-- A function that sends the given bytes to the track.
function drums.sender(track)
  local midi_track, parser = track:to_track():to_midi_track(), ARDOUR.RawMidiParser()
  return function(bytes)
    for _, byte in ipairs(bytes) do
      if parser:process_byte(byte) then
        midi_track:write_immediate_event(Evoral.EventType.MIDI_EVENT, parser:buffer_size(), parser:midi_buffer())
      end
    end
  end
end

-- What the capture processor kept: one "status data1 data2" text per message, in hex and decimal.
function drums.captured(capture)
  local shm = capture:to_insert():plugin(0):to_luaproc():shmem()
  local count, slots = shm:atomic_get_int(0), shm:to_int(1):array()
  local got = {}
  for k = 0, count - 1 do
    got[#got + 1] = string.format("%02X %d %d", slots[k * 4 + 2], slots[k * 4 + 3], slots[k * 4 + 4])
  end
  return got
end

-- The same with each message's sample on the transport: { sample, status, data1, data2 } tables.
function drums.captured_at(capture)
  local shm = capture:to_insert():plugin(0):to_luaproc():shmem()
  local count, slots = shm:atomic_get_int(0), shm:to_int(1):array()
  local got = {}
  for k = 0, count - 1 do
    got[#got + 1] = { sample = slots[k * 4 + 1], status = slots[k * 4 + 2], data1 = slots[k * 4 + 3],
                      data2 = slots[k * 4 + 4] }
  end
  return got
end

-- A check that counts what failed, and the end of a script: the session closed, and Ardour left with a failure
-- when any check failed.
function drums.checks()
  local failures = 0
  local function check(ok, what)
    if not ok then
      failures = failures + 1
      print("FAILED: " .. what)
    end
  end
  local function finish()
    close_session()
    if failures > 0 then
      os.exit(1)
    end
    quit()
  end
  return check, finish
end

return drums
