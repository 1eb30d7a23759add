#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/memory.h"

namespace {

long ResidentMb() {
  long size = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE) >> 20;
}

// A text of megabytes, read and let go, as a huge message is when a box has taken it in.
void UseAndFree(size_t bytes) {
  char* block = static_cast<char*>(std::malloc(bytes));
  std::memset(block, 1, bytes);
  asm volatile("" : : "r"(block) : "memory");  // the block is used, not optimised away
  std::free(block);
}

TEST(Memory, ABlockOfMegabytesGoesBackWhenItIsFreedAndSoDoTheNextOfItsSize) {
  platform::GiveBackLargeBlocks();
  constexpr size_t kBlock = 16 << 20;
  UseAndFree(kBlock);
  const long before = ResidentMb();
  UseAndFree(kBlock);
  EXPECT_LT(ResidentMb() - before, 4);
}

}  // namespace
