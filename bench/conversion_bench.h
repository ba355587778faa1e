// The conversion core (scan, tile coding and the board file's blocks) timed
// against the memory-bound floor of copying and reading the screen once,
// and its heap allocations counted.
#pragma once

#include "bench/comparison_table.h"
#include "bench/timed_results.h"

namespace quarnel::bench {

void registerConversionBenchmarks();
void addConversionFigures(ComparisonTable& table, const TimedResults& results);

}  // namespace quarnel::bench
