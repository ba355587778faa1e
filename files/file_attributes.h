// What a file carries besides its bytes (owner, group, permission bits,
// extended attributes and with them the access lists), given to the new
// file that is to take its place.
#pragma once

#include <sys/stat.h>

#include <string>

namespace quarnel {

// Gives the new file `toFd` the owner, group and permission bits in `old`
// and every extended attribute of the file at `oldPath`. False when any of
// them could not be given (a user may not give a file away, nor set every
// kind of attribute): the new file then cannot stand in for the old one.
bool carryAttributes(const struct stat& old, const std::string& oldPath, int toFd);

}  // namespace quarnel
