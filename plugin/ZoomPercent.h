#pragma once

namespace cpn {

// The editor's zoom for a zoom in per cent, rounded to a whole per cent in single precision and
// held to 0.75..2.0.
float zoomFromPercent(int percent);

// The editor's zoom as a whole per cent, rounded in single precision.
int percentOfZoom(float zoom);

// The per cent stored with the state: held to 75..200, the range a load accepts.
int percentToStore(float zoom);

} // namespace cpn
