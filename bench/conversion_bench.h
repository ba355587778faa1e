// The conversion core (scan, tile coding and the board file's blocks) timed
// against a whole scripted conversion of the same run, and its heap
// allocations counted.
#pragma once

#include "bench/comparison_table.h"
#include "bench/timed_results.h"

namespace quarnel::bench {

void registerConversionBenchmarks();
// `wholeRunMilliseconds` is the median wall time of a whole scripted
// conversion, from addProcessFigures.
void addConversionFigures(ComparisonTable& table, const TimedResults& results, double wholeRunMilliseconds);

}  // namespace quarnel::bench
