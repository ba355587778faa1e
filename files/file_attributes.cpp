// Owner, group, mode and extended attributes, copied by the raw calls: the
// access lists travel as the attributes system.posix_acl_access (and, for
// folders, system.posix_acl_default), so nothing needs to know their form.
#include "files/file_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

namespace quarnel {
namespace {

// The attribute names of `path`, NUL-separated; nothing on failure.
bool attributeNames(const std::string& path, std::vector<char>& names) {
  for (;;) {
    const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    if (size < 0) return errno == ENOTSUP;  // a file system without them has none to copy
    names.resize(static_cast<std::size_t>(size));
    if (size == 0) return true;
    const ssize_t got = ::listxattr(path.c_str(), names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;  // ERANGE: the list grew meanwhile
  }
}

bool copyAttribute(const std::string& path, const char* name, int toFd) {
  std::vector<char> value;
  for (;;) {
    const ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
    if (size < 0) return errno == ENODATA;  // gone meanwhile
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<std::size_t>(got));
      break;
    }
    if (errno != ERANGE) return false;
  }
  return ::fsetxattr(toFd, name, value.data(), value.size(), 0) == 0;
}

}  // namespace

bool carryAttributes(const struct stat& old, const std::string& oldPath, int toFd) {
  struct stat now {};
  if (::fstat(toFd, &now) != 0) return false;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(toFd, old.st_uid, old.st_gid) != 0)
    return false;
  // After the owner, which may clear the set-id bits.
  if (::fchmod(toFd, old.st_mode & 07777) != 0) return false;
  std::vector<char> names;
  if (!attributeNames(oldPath, names)) return false;
  // After the mode: an access list sets the group bits to its mask, as they were.
  for (std::size_t at = 0; at < names.size();) {
    const char* name = names.data() + at;
    at += std::string_view(name).size() + 1;
    if (!copyAttribute(oldPath, name, toFd)) return false;
  }
  return true;
}

}  // namespace quarnel
