// The image listing of a directory of 100,000 matching names, timed against
// reading the same directory with a bare readdir loop.
#pragma once

#include "bench/comparison_table.h"
#include "bench/timed_results.h"

namespace quarnel::bench {

void registerListingBenchmarks();
void addListingFigures(ComparisonTable& table, const TimedResults& results);

}  // namespace quarnel::bench
