// The ANSI reader timed on a large generated file of art, beside a plain
// scan of the same bytes.
#pragma once

#include "bench/comparison_table.h"
#include "bench/timed_results.h"

namespace quarnel::bench {

void registerArtBenchmarks();
void addArtFigures(ComparisonTable& table, const TimedResults& results);

}  // namespace quarnel::bench
