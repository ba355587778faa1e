// Counts the heap allocations made by this program, through a replaced
// global operator new, so a figure can say how many a piece of work makes.
#pragma once

#include <cstddef>

namespace quarnel::bench {

// Allocations made since the program started.
std::size_t allocationsSoFar();

// Allocations made while `work` runs.
template <typename Work>
std::size_t allocationsDuring(Work&& work) {
  const std::size_t before = allocationsSoFar();
  work();
  return allocationsSoFar() - before;
}

}  // namespace quarnel::bench
