#pragma once

#include "editor/drawing/Theme.h"

namespace cpn {

struct HitColours {
    theme::Rgb body;
    theme::Rgb bar;
};

// A hit's capsule and velocity-bar colours from its lane's colour and the ribbon's opacity: darker and
// faded towards the empty cell by low probability, lighter and more saturated while the playhead is in it.
HitColours hitColours(theme::Rgb lane, float opacity, bool playing);

} // namespace cpn
