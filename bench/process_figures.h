// The whole program as a user's script runs it: wall time and peak memory
// of quarnel started with redirected input, against a C++ program that
// does nothing.
#pragma once

#include "bench/comparison_table.h"

namespace quarnel::bench {

// Returns the median wall time in milliseconds of the whole scripted
// conversion on disk, 0 when the meter gave no figures.
double addProcessFigures(ComparisonTable& table);

}  // namespace quarnel::bench
