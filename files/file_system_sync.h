// One sync for many files: the whole file system that holds them, where
// that is known to make every file on it durable and to report a failure of
// any of them.
#pragma once

namespace quarnel {

// Syncs the file system that holds `fd`, data and metadata, to its medium.
// True only when that sync makes every file written there since `fd` was
// opened durable and reports any failure to store one: a Linux 5.8 or later
// kernel (older ones report no failure from it) on ext2/3/4, whose whole
// sync also flushes the disk's cache. False when that cannot be told, or
// the sync reports a failure (of some file, no one knows which): each file
// must then be synced on its own.
bool syncWholeFileSystem(int fd);

}  // namespace quarnel
