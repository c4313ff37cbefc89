ardour { ["type"] = "dsp", name = "Clatterpine Test Capture", category = "Test", license = "GPLv3",
         author = "Clatterpine tests", description = [[Passes MIDI on and keeps each message with its sample]] }

-- Slot 0 counts the messages; each message takes four slots: sample, status, data 1, data 2.
local capacity = 1024

function dsp_ioconfig ()
  return { { midi_in = 1, midi_out = 1, audio_in = -1, audio_out = -1 } }
end

function dsp_init (rate)
  self:shmem():allocate(1 + capacity * 4)
  self:shmem():atomic_set_int(0, 0)
end

function dsp_configure (ins, outs)
  n_out = outs
end

function dsp_runmap (bufs, in_map, out_map, n_samples, offset)
  ARDOUR.DSP.process_map(bufs, n_out, in_map, out_map, n_samples, offset)
  local buffer = in_map:get(ARDOUR.DataType("midi"), 0)
  if buffer == ARDOUR.ChanMapping.Invalid then return end
  local count = self:shmem():atomic_get_int(0)
  local slots = self:shmem():to_int(1):array()
  local start = Session:transport_sample()
  for _, event in pairs(bufs:get_midi(buffer):table()) do
    if count < capacity then
      local bytes = event:buffer():array()
      slots[count * 4 + 1] = start + event:time()
      slots[count * 4 + 2] = bytes[1]
      slots[count * 4 + 3] = event:size() > 1 and bytes[2] or 0
      slots[count * 4 + 4] = event:size() > 2 and bytes[3] or 0
      count = count + 1
    end
  end
  self:shmem():atomic_set_int(0, count)
end
