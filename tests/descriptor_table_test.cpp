// The descriptor table grown ahead: as large as asked, within the limit,
// and with no descriptor left open by the growing.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "files/descriptor_table.h"

namespace quarnel {
namespace {

// The slots of the process's table, as the kernel reports them; 0 where it
// does not.
std::size_t tableSize() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("FDSize:")) return std::stoul(line.substr(7));
  return 0;
}

std::size_t openDescriptors() {
  const std::filesystem::directory_iterator entries("/proc/self/fd");
  return static_cast<std::size_t>(std::distance(entries, std::filesystem::directory_iterator()));
}

std::size_t softLimit() {
  rlimit limit{};
  EXPECT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  return limit.rlim_cur == RLIM_INFINITY ? SIZE_MAX : static_cast<std::size_t>(limit.rlim_cur);
}

TEST(DescriptorTable, GrowsToHoldTheCountAskedWithNothingLeftOpen) {
  if (tableSize() == 0) GTEST_SKIP() << "the kernel does not report the table's size";
  const std::size_t before = openDescriptors();
  const std::size_t wanted = std::min<std::size_t>(3000, softLimit());
  growDescriptorTable(wanted);
  EXPECT_GE(tableSize(), wanted);
  EXPECT_EQ(openDescriptors(), before);
}

TEST(DescriptorTable, ACountBeyondTheLimitGrowsItToTheLimit) {
  if (tableSize() == 0) GTEST_SKIP() << "the kernel does not report the table's size";
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit lowered = saved;
  lowered.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 4096);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
  const std::size_t before = openDescriptors();
  growDescriptorTable(std::size_t{1} << 40);
  const std::size_t size = tableSize();
  EXPECT_EQ(openDescriptors(), before);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_GE(size, static_cast<std::size_t>(lowered.rlim_cur));
}

}  // namespace
}  // namespace quarnel
