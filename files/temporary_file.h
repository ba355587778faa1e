// A new file with a fresh name of its own, made inside an open folder so
// that its name is short whatever the length of the folder's path.
#pragma once

#include <sys/types.h>

#include <string>

namespace quarnel {

// Creates ".quarnel-" and six random characters in the folder `dirFd`,
// exclusively, for reading and writing, with permissions `mode` as the
// umask leaves them (0600 keeps it private). Returns its descriptor and puts
// its name into `name`; -1 with errno set when it cannot be made.
int createTemporaryFile(int dirFd, std::string& name, mode_t mode = 0600);

}  // namespace quarnel
