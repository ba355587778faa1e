// Printing the comparison table in fixed columns.
#include "bench/comparison_table.h"

#include <cmath>
#include <cstdio>

namespace quarnel::bench {
namespace {

// Keeps about three digits for small values and none after the point for large or whole ones:
// 5.678 gives "5.68", 12.34 gives "12.3", 1234.6 gives "1235" and 7 gives "7".
std::string formatValue(double value, const std::string& unit) {
  char text[64];
  if (value >= 100 || value == std::floor(value))
    std::snprintf(text, sizeof text, "%.0f %s", value, unit.c_str());
  else if (value >= 10)
    std::snprintf(text, sizeof text, "%.1f %s", value, unit.c_str());
  else
    std::snprintf(text, sizeof text, "%.2f %s", value, unit.c_str());
  return text;
}

// With %g a limit shows no trailing zeros: 1.25 gives "<= 1.25x" and 3 gives "<= 3x". The last
// branch serves Below, so a new kind needs its own branch or it would print as "<".
std::string formatTarget(const Figure& figure) {
  char text[64];
  if (figure.kind == TargetKind::RatioAtMost)
    std::snprintf(text, sizeof text, "<= %gx", figure.limit);
  else if (figure.kind == TargetKind::Shown)
    return "-";
  else if (figure.kind == TargetKind::AtLeast)
    std::snprintf(text, sizeof text, ">= %g %s", figure.limit, figure.unit.c_str());
  else
    std::snprintf(text, sizeof text, "< %g %s", figure.limit, figure.unit.c_str());
  return text;
}

}  // namespace

// Titles and figures share one list, so a figure belongs to the section added last before it.
void ComparisonTable::section(std::string title) { entries_.push_back({std::move(title), {}, true}); }

void ComparisonTable::add(Figure figure) { entries_.push_back({{}, std::move(figure), false}); }

int ComparisonTable::shortfalls() const {
  int count = 0;
  for (const Entry& entry : entries_)
    if (!entry.isSection && entry.figure.measured() && !entry.figure.met()) ++count;
  return count;
}

void ComparisonTable::print(const std::string& heading) const {
  std::printf("\n%s\n", heading.c_str());
  // The header and the rows share this format, which keeps the columns in line. Each column takes
  // text, so numbers are formatted beforehand; a longer text is not cut but pushes the rest of its
  // row along.
  const char* format = "  %-50s %17s   %-32s %17s %8s %14s  %s\n";
  std::printf(format, "figure", "measured", "reference", "ref. value", "ratio", "target", "result");
  int figures = 0;
  int unmeasured = 0;
  for (const Entry& entry : entries_) {
    if (entry.isSection) {
      std::printf("%s\n", entry.sectionTitle.c_str());
      continue;
    }
    const Figure& f = entry.figure;
    // Rows without a target stay out of both counts, and so out of the closing totals.
    if (f.kind != TargetKind::Shown) {
      ++figures;
      if (!f.measured()) ++unmeasured;
    }
    char ratio[32] = "-";
    // A small share, such as the conversion core's of a whole run, needs more digits to show.
    if (f.referenceValue > 0) std::snprintf(ratio, sizeof ratio, f.ratio() < 0.1 ? "%.4fx" : "%.2fx", f.ratio());
    // The unmeasured case is tested first because met() is false there too, and the row would
    // otherwise read as falling short.
    std::printf(format, f.name.c_str(), formatValue(f.value, f.unit).c_str(), f.reference.c_str(),
                f.referenceValue > 0 ? formatValue(f.referenceValue, f.unit).c_str() : "-", ratio,
                formatTarget(f).c_str(),
                !f.measured()                 ? "NOT MEASURED"
                : f.kind == TargetKind::Shown ? "-"
                : f.met()                     ? "PASS"
                                              : "FALL SHORT");
  }
  // shortfalls() leaves out unmeasured rows, so nothing is subtracted twice: 12 targets with 2
  // unmeasured and 1 short give 9 met.
  std::printf("\n%d of %d targets met, %d fall short", figures - unmeasured - shortfalls(), figures, shortfalls());
  if (unmeasured > 0) std::printf(", %d not measured in this run", unmeasured);
  std::printf(".\n");
}

}  // namespace quarnel::bench
