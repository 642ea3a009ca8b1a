#include <gtest/gtest.h>

#include <cstdint>

#include "common/pamet.h"

// What a new image may take: the physical memory, and within an address-space limit what the
// mappings of the process leave, a kept block that the new buffer takes over counted as free.
TEST(PametProObraz, PhysicalMemoryAndTheAddressSpaceLimit) {
  constexpr uint64_t G = uint64_t(1) << 30, Bez = UINT64_MAX;
  struct Pripad {
    const char* popis;
    uint64_t fyzicka, limit, mapovano, prevzato, ocekavano;
  };
  const Pripad pripady[] = {
      {"no limit: the physical memory", 24 * G, Bez, 3 * G, 0, 24 * G},
      {"a limit below the physical memory, less what is mapped", 24 * G, 8 * G, 3 * G, 0, 5 * G},
      {"the kept block taken over is free", 24 * G, 8 * G, 3 * G, 2 * G, 7 * G},
      {"a limit above the physical memory", 4 * G, 64 * G, 1 * G, 0, 4 * G},
      {"all mapped already", 24 * G, 2 * G, 3 * G, 0, 0},
      {"more taken over than mapped", 24 * G, 8 * G, 1 * G, 2 * G, 8 * G},
  };
  for (const Pripad& c : pripady)
    EXPECT_EQ(PametZeSoucasti(c.fyzicka, c.limit, c.mapovano, c.prevzato), c.ocekavano) << c.popis;
}

TEST(PametProObraz, DisplayBitmapAndTheBoundSetInPlace) {
  EXPECT_EQ(BajtuVystupniBitmapy(4, 3), 48u);
  EXPECT_EQ(BajtuVystupniBitmapy(5, 3), 96u);  // rows of 8 pixels
  EXPECT_EQ(BajtuVystupniBitmapy(60000, 60000), 14400000000u);
  EXPECT_EQ(BajtuVystupniBitmapy(7, 0), 0u);
  EXPECT_EQ(BajtuVystupniBitmapy(UINT64_MAX, 2), UINT64_MAX);
  EXPECT_EQ(BajtuVystupniBitmapy(uint64_t(1) << 40, uint64_t(1) << 40), UINT64_MAX);

  NastavMezPametiObrazu(1000);
  EXPECT_EQ(PametProObraz(10), 1000u);
  EXPECT_TRUE(ObrazSeVejdeDoPameti(1000 - 48, 4, 3));
  EXPECT_FALSE(ObrazSeVejdeDoPameti(1000 - 47, 4, 3));
  EXPECT_FALSE(ObrazSeVejdeDoPameti(UINT64_MAX, 4, 3));  // the sum overflows
  NastavMezPametiObrazu(0);
  EXPECT_GT(PametProObraz(10), 1000u);
  EXPECT_FALSE(ObrazSeVejdeDoPameti(uint64_t(1) << 40, uint64_t(1) << 20, uint64_t(1) << 20));
}
