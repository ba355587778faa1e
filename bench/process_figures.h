// The whole program as a user's script runs it: wall time and peak memory
// of quarnel started with redirected input, against a C++ program that
// does nothing.
#pragma once

#include "bench/comparison_table.h"

namespace quarnel::bench {

void addProcessFigures(ComparisonTable& table);

}  // namespace quarnel::bench
