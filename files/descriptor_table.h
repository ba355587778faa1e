// Room in the process's table of file descriptors, made ahead.
#pragma once

#include <cstddef>

namespace quarnel {

// Grows the table so that `count` descriptors fit in it at once (no more
// than the process may have open). The kernel grows the table as
// descriptors are opened, and while the process has more than one thread
// each growth waits for every core to pass a quiet point, some milliseconds
// at a time; grown beforehand, while one thread runs, it need not grow
// while files are being written. Only speed depends on it: a table that
// cannot grow now grows later.
void growDescriptorTable(std::size_t count) noexcept;

}  // namespace quarnel
