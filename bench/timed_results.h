// The median times of the timed benchmarks of one run, by benchmark name.
#pragma once

#include <map>
#include <string>

namespace quarnel::bench {

class TimedResults {
 public:
  void record(const std::string& name, double nanoseconds) { medians_[name] = nanoseconds; }
  // The median in nanoseconds per iteration; 0 when the benchmark did not run.
  double nanoseconds(const std::string& name) const {
    const auto found = medians_.find(name);
    return found == medians_.end() ? 0 : found->second;
  }

 private:
  std::map<std::string, double> medians_;
};

// How often each timed benchmark is repeated; the median of these is reported.
inline constexpr int kRepetitions = 9;

}  // namespace quarnel::bench
