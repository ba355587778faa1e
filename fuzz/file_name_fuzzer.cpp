// Fuzzes the file name check with any bytes as a name, for each of its three
// users, from inside a sandbox folder: it either raises one of its own
// errors or names a clean absolute path that the name itself spells out,
// and it never creates or changes anything.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "core/run_error.h"
#include "screen/cp437.h"
#include "files/file_name.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using fuzz::fail;

// A small tree with case twins, a dotted name and a device-like name, so
// that the case-blind lookup has something to find.
struct Sandbox {
  fuzz::ScratchDir root{"names"};
  std::string work = root / "work";
  int workFd = -1;

  Sandbox() {
    for (const char* dir : {"work", "work/Sub", "work/sub2", "work/Sub/Deeper", "outside"})
      fs::create_directory(root / dir);
    for (const char* file : {"work/Image.Bsv", "work/IMAGE.BSV", "work/LPT1.BSV", "work/Sub/Deep.bsv",
                             "work/Sub/Deeper/x", "outside/keep.brd"})
      fuzz::ScratchDir::write(root / file, "bytes");
    workFd = ::open(work.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (workFd < 0) fail("cannot open the sandbox");
  }
};

// Every entry of the sandbox with what could change about it.
std::map<std::string, std::string> snapshot(const std::string& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    struct stat info {};
    if (::lstat(entry.path().c_str(), &info) != 0) fail("a sandbox entry vanished");
    entries[entry.path().string()] = std::to_string(info.st_mode) + ":" + std::to_string(info.st_size) + ":" +
                                     std::to_string(info.st_mtim.tv_sec) + "." +
                                     std::to_string(info.st_mtim.tv_nsec);
  }
  return entries;
}

bool isSeparator(char byte) { return byte == '/' || byte == '\\'; }

// The absolute path that the name spells, in program bytes: the current
// directory (unless the name starts at the root) with the name's parts
// applied as steps. Nothing when ".." climbs above the root.
std::optional<ByteString> spelledPath(const ByteString& name, const std::string& current) {
  std::vector<ByteString> stack;
  if (name.empty() || !isSeparator(name.front())) {
    ByteString part;
    for (char byte : cp437::utf8NameToBytes(current) + "/") {
      if (byte != '/') {
        part += byte;
      } else if (!part.empty()) {
        stack.push_back(part);
        part.clear();
      }
    }
  }
  std::vector<ByteString> parts(1);
  for (char byte : name) {
    if (!isSeparator(byte)) parts.back() += byte;
    else if (!parts.back().empty()) parts.emplace_back();
  }
  for (const ByteString& part : parts) {
    if (part == "..") {
      if (stack.empty()) return std::nullopt;
      stack.pop_back();
    } else if (!part.empty() && part != ".") {
      stack.push_back(part);
    }
  }
  ByteString path;
  for (const ByteString& part : stack) path += "/" + part;
  return path.empty() ? ByteString("/") : path;
}

void checkCleanPath(const std::string& path) {
  if (path.empty() || path.front() != '/') fail("the checked path is not absolute");
  if (path.size() >= PATH_MAX) fail("the checked path is longer than the system takes");
  if (path.find('\0') != std::string::npos) fail("the checked path holds a NUL byte");
  if (path != "/" && path.back() == '/') fail("the checked path ends in a separator");
  for (const char* bad : {"//", "/./", "/../"})
    if (path.find(bad) != std::string::npos) fail("the checked path holds an empty, dot or dot-dot step");
  if (path.ends_with("/.") || path.ends_with("/..")) fail("the checked path ends in a dot or dot-dot step");
}

// A name that passes holds no byte that no name may have.
void checkCleanName(const ByteString& name, NameUse use) {
  for (char byte : name) {
    if (static_cast<unsigned char>(byte) < 32) fail("a name with a control byte passed");
    if (ByteString("\"+,:;<=>[]|").find(byte) != ByteString::npos) fail("a name with a refused byte passed");
  }
  if (use == NameUse::Listing) return;
  if (name.empty()) fail("an empty name passed");
  const std::size_t last = name.find_last_of("/\\");
  const std::string_view ownName = last == ByteString::npos ? std::string_view(name) : std::string_view(name).substr(last + 1);
  if (ownName.find_first_of("*?") != std::string_view::npos) fail("a wildcard in a file's own name passed");
}

}  // namespace
}  // namespace quarnel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarnel;
  static Sandbox sandbox;
  static const auto before = snapshot(sandbox.root.path());

  fuzz::FuzzInput input(data, size);
  constexpr NameUse kUses[] = {NameUse::Loader, NameUse::Output, NameUse::Listing};
  const NameUse use = kUses[input.choose(3)];
  const ByteString name = input.rest();

  const int home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (home < 0 || ::fchdir(sandbox.workFd) != 0) fail("cannot enter the sandbox");
  const std::string current = fs::current_path().string();
  try {
    const std::string path = checkFileName(name, use);
    checkCleanPath(path);
    checkCleanName(name, use);
    const auto spelled = spelledPath(name, current);
    if (!spelled) fail("a name that climbs above the root passed");
    if (foldCase(cp437::utf8NameToBytes(path)) != foldCase(*spelled))
      fail("the checked path is not the one that the name spells");
  } catch (const RunError& error) {
    const ErrorCode code = error.code();
    const bool own = code == err::BadFileName || code == err::DeviceUnavailable ||
                     (use != NameUse::Listing && (code == err::BadFileNameOrNumber || code == err::IllegalFunctionCall));
    if (!own) fail("the name check raised an error that is not its own");
  }
  if (fs::current_path().string() != current) fail("the name check changed the current directory");
  if (snapshot(sandbox.root.path()) != before) fail("the name check changed the sandbox");
  if (::fchdir(home) != 0) fail("cannot leave the sandbox");
  ::close(home);
  return 0;
}
