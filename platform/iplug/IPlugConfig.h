#pragma once

namespace iplug {

// What a plug-in tells the framework about itself, in the framework's order.
struct Config {
    int nParams = 0;
    int nPresets = 0;
    const char* channelIOStr = "2-2"; // "inputs-outputs" of the one main bus each way
    const char* pluginName = "";
    const char* productName = "";
    const char* mfrName = "";
    int vendorVersion = 0;
    int uniqueID = 0;
    int mfrID = 0;
    int latency = 0;
    bool plugDoesMidiIn = false;
    bool plugDoesMidiOut = false;
    bool plugDoesMPE = false;
    bool plugDoesChunks = false;
    int plugType = 0;
    bool plugHasUI = false;
    int plugWidth = 0;
    int plugHeight = 0;
    int plugMinWidth = 0;
    int plugMaxWidth = 0;
    int plugMinHeight = 0;
    int plugMaxHeight = 0;
    bool plugHostResize = false;
    const char* bundleID = "";
    const char* appGroupID = "";
};

// What the host's factory call hands to a new instance; VST3 passes nothing.
struct InstanceInfo {};

} // namespace iplug
