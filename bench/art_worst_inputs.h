// Every reader on the inputs that cost it most for their size: erases,
// cursor moves and clears at a width of 4,096 for the text formats, the
// largest grids for XBin, IDF and TundraDraw; each 16 MiB or the largest
// picture, beside a scan of the same bytes.
#pragma once

#include "bench/comparison_table.h"

namespace quarnel::bench {

void addArtWorstInputFigures(ComparisonTable& table);

}  // namespace quarnel::bench
