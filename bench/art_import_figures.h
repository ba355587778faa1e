// quarnel-art import of 1,000 art files in one call, against cp copying the
// same files into the same kind of folder.
#pragma once

#include "bench/comparison_table.h"

namespace quarnel::bench {

void addArtImportFigures(ComparisonTable& table);

}  // namespace quarnel::bench
