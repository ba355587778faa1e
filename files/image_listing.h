// The image listing: the searched directory, the entries that match a
// pattern, and the free space, printed on the text screen.
#pragma once

#include "screen/console.h"
#include "files/file_system.h"

namespace quarnel {

// Prints the absolute path of the directory that `pattern` names, then an
// entry for each ordinary file or directory there whose name matches (names
// beginning with "." are hidden), sorted by name without regard to case,
// then the free space and "Bytes free". "*" and "?" match as on the PC: the
// part before the first "." and the part after it separately, without
// regard to case, so "*.BSV" matches "a.bsv" but not "a.bsv.bak".
// Raises 64 or 68 from the name check before printing anything, and 53
// after the directory line when nothing matches or the directory cannot be
// read.
void listMatchingFiles(Console& console, const ByteString& pattern,
                       const DiskSpace& space = systemDiskSpace());

// Whether the entry `name` (program bytes) matches `pattern` as the listing
// matches it; an empty pattern matches every name.
bool matchesPattern(std::string_view pattern, std::string_view name);

}  // namespace quarnel
