#pragma once

#include "plugin/Clatterpine.h"
#include "tests/plugin/TestHost.h"

// One plug-in instance set up for processing at 48 kHz, as a host leaves it before its first block.
class PluginSession {
public:
    explicit PluginSession(int maxBlock = 512);
    ~PluginSession();
    PluginSession(const PluginSession&) = delete;
    PluginSession& operator=(const PluginSession&) = delete;

    Clatterpine& plugin() { return *instance; }
    // Processes the block and returns what the plug-in sent, then empties the block's lists.
    std::vector<cpn::test::OutMidi> process(cpn::test::Block& block);

private:
    Clatterpine* instance;
};
