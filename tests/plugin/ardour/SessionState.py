#!/usr/bin/env python3
"""The plug-in's state inside an Ardour 7 session file.

Ardour keeps a VST3 plug-in's state in <Processor type="vst3"><vst3><chunk> as the base64 of a preset image:
"VST3", an int32 version, the class id as 32 hex characters and the int64 offset of a list that follows the
data: "List", an int32 count, and per entry a 4-character id ("Comp" for the component's state), an int64
offset and an int64 size, all little-endian. Beside the chunk, one <Port id value> per parameter holds its
plain value, which Ardour sets again after the state.

  SessionState.py get SESSION PLUGIN > state.bin
  SessionState.py put SESSION PLUGIN state.bin parameters.txt   (lines "index value")
"""
import base64
import re
import struct
import sys

HEADER = 48


def processor(xml, name):
    match = re.search(r'<Processor [^>]*name="%s"[^>]*type="vst3".*?</Processor>' % re.escape(name), xml, re.S)
    if not match:
        sys.exit("no VST3 processor named %s" % name)
    return match


def entries(image):
    if image[:4] != b"VST3":
        sys.exit("the chunk is no preset image")
    list_at, = struct.unpack_from("<q", image, 40)
    if image[list_at:list_at + 4] != b"List":
        sys.exit("the preset image has no list")
    count, = struct.unpack_from("<i", image, list_at + 4)
    found = {}
    for i in range(count):
        key, at, size = struct.unpack_from("<4sqq", image, list_at + 8 + 20 * i)
        found[key.decode("ascii")] = image[at:at + size]
    return image[8:40], found


def image_of(class_id, chunks):
    body, listed = b"", []
    for key, data in chunks.items():
        listed.append((key.encode("ascii"), HEADER + len(body), len(data)))
        body += data
    out = b"VST3" + struct.pack("<i", 1) + class_id + struct.pack("<q", HEADER + len(body)) + body
    out += b"List" + struct.pack("<i", len(listed))
    for key, at, size in listed:
        out += struct.pack("<4sqq", key, at, size)
    return out


def main():
    if len(sys.argv) < 4 or sys.argv[1] not in ("get", "put"):
        sys.exit(__doc__)
    command, path, name = sys.argv[1:4]
    xml = open(path, encoding="utf-8").read()
    found = processor(xml, name)
    block = found.group(0)
    chunk = re.search(r"<chunk>([^<]*)</chunk>", block)
    if not chunk:
        sys.exit("the processor %s has no chunk" % name)
    class_id, chunks = entries(base64.b64decode(chunk.group(1)))
    if command == "get":
        sys.stdout.buffer.write(chunks.get("Comp", b""))
        return
    chunks["Comp"] = open(sys.argv[4], "rb").read()
    block = block[:chunk.start(1)] + base64.b64encode(image_of(class_id, chunks)).decode("ascii") + block[chunk.end(1):]
    for line in open(sys.argv[5]):
        index, value = line.split()
        block, count = re.subn(r'<Port id="%s" value="[^"]*"/>' % index, '<Port id="%s" value="%s"/>' % (index, value),
                               block)
        if count != 1:
            sys.exit("no port %s" % index)
    open(path, "w", encoding="utf-8").write(xml[:found.start()] + block + xml[found.end():])


main()
