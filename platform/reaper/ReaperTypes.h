#pragma once

// REAPER's objects, only ever handled through pointers that REAPER gave.
class ReaProject;
class MediaTrack;
class MediaItem;
class MediaItem_Take;
class PCM_source;
