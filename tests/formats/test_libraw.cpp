/*
 * Tests the dynamic loading of LibRaw: the order of candidate library names, refusing a library
 * that is missing or lacks the needed entry points, deciding raw support from a fake function
 * table, and binding every entry point of an installed library. The library table LibRaw, the flag
 * PodporaRaw and the version getters are global state. TearDown calls UvolniLibRaw after each test
 * so the next one starts with them cleared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "formats/libraw.h"
#include "support/libraw_fake.h"

namespace {

struct LibRawTest : ::testing::Test {
  void TearDown() override { UvolniLibRaw(); }
};

TEST_F(LibRawTest, NamesUnversionedFirstThenHighestVersionThreadSafeFirst) {
  const std::vector<std::string> j = JmenaKnihovnyLibRaw();
  // Two unversioned names, then a thread-safe and a plain name for each version from 99 down to 1:
  // 2 + 2 × 99 = 200 names.
  ASSERT_EQ(j.size(), 2u + 2u * 99u);
  EXPECT_EQ(j[0], "libraw_r.so");
  EXPECT_EQ(j[1], "libraw.so");
  EXPECT_EQ(j[2], "libraw_r.so.99");
  EXPECT_EQ(j[3], "libraw.so.99");
  EXPECT_EQ(j[j.size() - 2], "libraw_r.so.1");
  EXPECT_EQ(j.back(), "libraw.so.1");
  // With only version 20 installed, every higher number is tried first.
  const auto v20 = std::find(j.begin(), j.end(), "libraw_r.so.20");
  const auto v21 = std::find(j.begin(), j.end(), "libraw.so.21");
  ASSERT_NE(v20, j.end());
  // A difference of 1 means libraw_r.so.20 comes directly after libraw.so.21, so the versions run
  // in descending order.
  EXPECT_EQ(v20 - v21, 1);
}

TEST_F(LibRawTest, NoLibraryLeavesRawSupportOff) {
  // Neither name opens, so every exported value stays empty: null entry points, empty version text
  // and version number 0.
  EXPECT_FALSE(NactiLibRaw({"libkelvora_none.so", "libkelvora_none.so.1"}));
  EXPECT_FALSE(PodporaRaw);
  EXPECT_EQ(LibRaw.libraw_init, nullptr);
  EXPECT_EQ(VerzeLibRaw(), "");
  EXPECT_EQ(CisloVerzeLibRaw(), 0);
}

TEST_F(LibRawTest, ALibraryWithoutTheCalledEntryPointsIsNotUsed) {
  // The C library loads, but exports none of LibRaw's functions.
  ASSERT_FALSE(NactiLibRaw({"libc.so.6"}));
  EXPECT_FALSE(PodporaRaw);
  // The opened library is still reported by name, even though raw support stays off.
  EXPECT_EQ(NactenaKnihovnaLibRaw(), "libc.so.6");
}

TEST_F(LibRawTest, RawSupportNeedsEveryCalledEntryPointOnly) {
  // PouzijLibRawFunkce installs a ready table without loading anything and sets PodporaRaw from
  // which of its pointers are present.
  TLibRawFunkce f = FalesneFunkce();
  PouzijLibRawFunkce(f);
  EXPECT_TRUE(PodporaRaw);
  EXPECT_EQ(VerzeLibRaw(), "0.0.0-fake");
  EXPECT_EQ(CisloVerzeLibRaw(), 7);

  f.libraw_get_imgother = nullptr;  // never called
  f.libraw_open_file = nullptr;
  PouzijLibRawFunkce(f);
  EXPECT_TRUE(PodporaRaw);

  f.libraw_set_output_color = nullptr;  // called by the full decode
  PouzijLibRawFunkce(f);
  EXPECT_FALSE(PodporaRaw);
  EXPECT_EQ(VerzeLibRaw(), "");

  UvolniLibRaw();
  EXPECT_FALSE(PodporaRaw);
  EXPECT_EQ(LibRaw.libraw_close, nullptr);
}

TEST_F(LibRawTest, InstalledLibraryBindsEveryEntryPoint) {
  if (!NactiLibRaw()) GTEST_SKIP() << "LibRaw (libraw20) cannot be loaded on this machine";
  EXPECT_TRUE(PodporaRaw);
  EXPECT_EQ(NactenaKnihovnaLibRaw().rfind("libraw", 0), 0u);
  // Every one of the 47 entry points is looked up under its own name.
  int nalezeno = 0;
// KELVORA_LIBRAW_VSTUPY expands this macro once per entry point, adding 1 for each pointer that
// was bound.
#define KELVORA_TEST_VSTUP(jmeno, vysledek, parametry) nalezeno += LibRaw.jmeno != nullptr;
  KELVORA_LIBRAW_VSTUPY(KELVORA_TEST_VSTUP)
#undef KELVORA_TEST_VSTUP
  EXPECT_EQ(nalezeno, 47);
  const int cislo = CisloVerzeLibRaw();
  const std::string text = VerzeLibRaw();
  // The number holds the major version from bit 16 and the minor in bits 8–15, so 0x001500 must
  // give text starting "0.21.".
  EXPECT_EQ(text.rfind(std::to_string(cislo >> 16) + "." + std::to_string((cislo >> 8) & 255) + ".", 0), 0u)
      << text;

  libraw_data_t* h = LibRaw.libraw_init(0);
  ASSERT_NE(h, nullptr);
  const unsigned char smeti[64] = {1, 2, 3};
  // Sixty-four bytes of junk must be refused with a nonzero code, and the handle is closed
  // afterwards all the same.
  EXPECT_NE(LibRaw.libraw_open_buffer(h, smeti, sizeof smeti), 0);
  LibRaw.libraw_close(h);
}

}  // namespace
