#pragma once

namespace cpn {

// The editor's zoom for a zoom in per cent, rounded to a whole per cent in single precision and
// held to 0.75..2.0.
float zoomFromPercent(int percent);

} // namespace cpn
