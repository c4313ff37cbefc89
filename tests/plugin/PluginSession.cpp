/*
 * Takes one plug-in instance through a host's order of calls, set up, activated and then
 * processing, and undoes the last two in reverse before releasing it, so state inside the plug-in
 * carries over from block to block.
 */
#include "tests/plugin/PluginSession.h"

#include "platform/iplug/MakePlug.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;

PluginSession::PluginSession(int maxBlock)
    : instance(static_cast<Clatterpine*>(iplug::MakePlug(iplug::InstanceInfo())))
{
    ProcessSetup setup{kRealtime, kSample32, maxBlock, 48000.0};
    EXPECT_EQ(instance->setupProcessing(setup), kResultOk);
    EXPECT_EQ(instance->setActive(true), kResultOk);
    EXPECT_EQ(instance->setProcessing(true), kResultOk);
}

PluginSession::~PluginSession()
{
    instance->setProcessing(false);
    instance->setActive(false);
    // A count of 0 shows that the session held the last reference.
    EXPECT_EQ(instance->release(), 0u);
}

std::vector<cpn::test::OutMidi> PluginSession::process(cpn::test::Block& block)
{
    instance->process(block.data);
    std::vector<cpn::test::OutMidi> sent = cpn::test::outputMidi(block.outputEvents);
    block.outputEvents.events.clear();
    block.inputEvents.events.clear();
    block.changes.clear();
    return sent;
}
