// The figures that the benchmark program reports: each measured value with
// its reference from the same run, the ratio, the target and whether the
// target is met; and the table that prints them.
#pragma once

#include <string>
#include <vector>

namespace quarnel::bench {

enum class TargetKind {
  RatioAtMost,  // the value divided by the reference is at most the limit
  Below,        // the value itself is below the limit
  AtLeast,      // the value itself is at least the limit (a rate)
  Shown,        // no target: the value is shown beside its reference
};

struct Figure {
  std::string name;
  double value = 0;
  std::string unit;  // "ns", "us", "ms", "bytes", "KiB", "allocations"
  std::string reference;
  double referenceValue = 0;
  TargetKind kind = TargetKind::RatioAtMost;
  double limit = 1;

  double ratio() const { return referenceValue > 0 ? value / referenceValue : 0; }
  // A ratio needs both figures; a benchmark left out of the run has none.
  bool measured() const {
    return kind == TargetKind::Below ||
           (kind == TargetKind::AtLeast || kind == TargetKind::Shown ? value > 0 : value > 0 && referenceValue > 0);
  }
  bool met() const {
    if (!measured()) return false;
    switch (kind) {
      case TargetKind::RatioAtMost: return ratio() <= limit;
      case TargetKind::Below: return value < limit;
      case TargetKind::AtLeast: return value >= limit;
      case TargetKind::Shown: return true;
    }
    return false;
  }
};

class ComparisonTable {
 public:
  void section(std::string title);
  void add(Figure figure);

  // Prints the heading, every section with its rows, and how many targets
  // were met.
  void print(const std::string& heading) const;
  int shortfalls() const;

 private:
  struct Entry {
    std::string sectionTitle;  // set for a section line
    Figure figure;             // set for a figure line
    bool isSection = false;
  };
  std::vector<Entry> entries_;
};

}  // namespace quarnel::bench
