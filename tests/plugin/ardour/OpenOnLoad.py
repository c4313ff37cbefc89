#!/usr/bin/env python3
"""Marks the plug-in's window open in an Ardour 7 session file, as Ardour itself remembers an open plug-in
window (<Extra><UI><Window name="P-<route id>-<processor id>" visible="1" custom-ui="1"/>), so that the GUI
opens it when it loads the session.

  OpenOnLoad.py SESSION PLUGIN
"""
import re
import sys


def main():
    path, name = sys.argv[1], sys.argv[2]
    xml = open(path, encoding="utf-8").read()
    window = None
    for route in re.finditer(r'<Route [^>]*\bid="(\d+)"[^>]*>.*?</Route>', xml, re.S):
        processor = re.search(r'<Processor id="(\d+)" name="%s"[^>]*type="vst3"' % re.escape(name), route.group(0))
        if processor:
            window = "P-%s-%s" % (route.group(1), processor.group(1))
            break
    if not window:
        sys.exit("no VST3 processor named %s" % name)
    node = '<Window name="%s" visible="1" x-off="0" y-off="0" x-size="-1" y-size="-1" custom-ui="1"/>' % window
    if "<UI>" in xml:
        xml = xml.replace("<UI>", "<UI>\n      " + node, 1)
    elif "<Extra>" in xml:
        xml = xml.replace("<Extra>", "<Extra>\n    <UI>\n      %s\n    </UI>" % node, 1)
    else:
        xml = xml.replace("</Session>", "  <Extra>\n    <UI>\n      %s\n    </UI>\n  </Extra>\n</Session>" % node, 1)
    open(path, "w", encoding="utf-8").write(xml)


main()
