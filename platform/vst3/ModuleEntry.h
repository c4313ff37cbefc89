#pragma once

// The plug-in's module hooks: ModuleEntry calls InitModule on the host's first entry and
// ModuleExit calls DeinitModule on its last exit. The plug-in defines both.
bool InitModule();
bool DeinitModule();
