// A temporary directory for the benchmarks, removed with everything in it
// when the object goes.
#pragma once

#include <string>

namespace quarnel::bench {

class BenchDirectory {
 public:
  // Made in $TMPDIR (or /tmp), or in `parent` when one is given.
  explicit BenchDirectory(const std::string& parent = "");
  ~BenchDirectory();
  BenchDirectory(const BenchDirectory&) = delete;
  BenchDirectory& operator=(const BenchDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  // Creates `count` empty files named B0000000.BSV, B0000001.BSV, ...
  void addImageNames(int count) const;

 private:
  std::string path_;
};

// A directory holding `count` image names, made on first use and kept until
// the program ends, so the timings and the byte counts list the same one.
const BenchDirectory& imageNameDirectory(int count);

}  // namespace quarnel::bench
