/*
 * Checks the worker pool, whose Spust hands each job to every worker by index and returns only
 * after the job's writes are visible, and checks how TRozdeleni gives out the rows of a range.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "render/fond_vlaken.h"

TEST(WorkerPool, EveryWorkerRunsEachJobExactlyOnce) {
  for (unsigned n : {1u, 2u, 7u, 8u}) {
    TFondVlaken fond(n);
    ASSERT_EQ(fond.Pocet(), n);
    std::vector<int> pocty(n, 0);
    // Each worker increments only its own slot, so no two threads write the same counter.
    for (int uloha = 0; uloha < 500; ++uloha) fond.Spust([&](unsigned i) { ++pocty[i]; });
    for (unsigned i = 0; i < n; ++i) EXPECT_EQ(pocty[i], 500) << n;
  }
}

TEST(WorkerPool, ResultsAreVisibleAfterTheJobAndEndsWithoutAJob) {
  TFondVlaken fond(5);
  std::vector<uint64_t> soucty(5);
  for (uint64_t k = 1; k <= 50; ++k) {
    fond.Spust([&](unsigned i) { soucty[i] = k * (i + 1); });
    for (unsigned i = 0; i < 5; ++i) ASSERT_EQ(soucty[i], k * (i + 1));
  }
  TFondVlaken necinny(3);  // destroyed without ever getting a job
}

TEST(WorkerPool, SplitGivesTheRestToTheLastPart) {
  // 10 rows in 4 parts give 10 / 4 = 2 rows per part, and the last part takes the rest. The parts
  // start at 0, 2, 4 and 6, and the end is 10. With 3 rows in 8 parts every part but the last is
  // empty.
  TRozdeleni r{10, 4};
  EXPECT_EQ(r.Od(0), 0u);
  EXPECT_EQ(r.Od(3), 6u);
  EXPECT_EQ(r.Od(4), 10u);
  TRozdeleni maloRadku{3, 8};
  EXPECT_EQ(maloRadku.Od(7), 0u);
  EXPECT_EQ(maloRadku.Od(8), 3u);
  TRozdeleni sude{11, 2, 2};
  EXPECT_EQ(sude.Od(1), 4u);
  EXPECT_GE(PocetLogickychCpu(), 1u);
}
