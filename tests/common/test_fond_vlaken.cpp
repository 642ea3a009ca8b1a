#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "common/fond_vlaken.h"

TEST(WorkerPool, EveryWorkerRunsEachJobExactlyOnce) {
  for (unsigned n : {1u, 2u, 7u, 8u}) {
    TFondVlaken fond(n);
    ASSERT_EQ(fond.Pocet(), n);
    std::vector<int> pocty(n, 0);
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

// A worker's exception, or one of the caller's own part, comes back to the calling thread after
// every worker has finished the job; the pool then runs the next job on every worker.
TEST(WorkerPool, ExceptionsComeBackToTheCallerAndThePoolStaysUsable) {
  for (unsigned n : {1u, 2u, 7u, 8u}) {
    SCOPED_TRACE(n);
    TFondVlaken fond(n);
    for (int kolo = 0; kolo < 3; ++kolo) {
      std::atomic<unsigned> hotovo{0};
      EXPECT_THROW(fond.Spust([&](unsigned i) {
        ++hotovo;
        if (i == n / 2) throw std::bad_alloc();
      }),
                   std::bad_alloc);
      EXPECT_EQ(hotovo.load(), n);

      // The caller's part throws while the workers are still held at a flag it sets last.
      std::atomic<bool> pust{false};
      hotovo = 0;
      EXPECT_THROW(fond.SpustSVolajicim(
                       [&](unsigned) {
                         while (!pust.load()) std::this_thread::yield();
                         ++hotovo;
                       },
                       [&] {
                         pust = true;
                         throw std::runtime_error("caller");
                       }),
                   std::runtime_error);
      EXPECT_EQ(hotovo.load(), n);  // no worker is left running the finished job

      std::vector<int> pocty(n, 0);
      fond.Spust([&](unsigned i) { ++pocty[i]; });
      EXPECT_EQ(pocty, std::vector<int>(n, 1));
    }
  }
}

// Threads that cannot be created leave the pool with those that were, or with the calling
// thread alone; the pool says what failed and runs every job.
TEST(WorkerPool, FailedThreadCreationLeavesAUsablePool) {
  auto spoustec = [](unsigned kolik) {
    return [kolik](unsigned i, std::function<void()> telo) {
      if (i >= kolik) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      return std::thread(std::move(telo));
    };
  };
  TFondVlaken uplny(3, spoustec(3));
  EXPECT_EQ(uplny.Pocet(), 3u);
  EXPECT_TRUE(uplny.ChybaVytvoreni().empty());

  TFondVlaken dva(8, spoustec(2));
  EXPECT_EQ(dva.Pocet(), 2u);
  EXPECT_FALSE(dva.ChybaVytvoreni().empty());
  std::vector<int> pocty(2, 0);
  for (int k = 0; k < 10; ++k) dva.Spust([&](unsigned i) { ++pocty[i]; });
  EXPECT_EQ(pocty, (std::vector<int>{10, 10}));

  TFondVlaken zadny(4, spoustec(0));
  EXPECT_EQ(zadny.Pocet(), 1u);
  EXPECT_NE(zadny.ChybaVytvoreni().find("0 of 4"), std::string::npos) << zadny.ChybaVytvoreni();
  std::thread::id kde;
  unsigned index = 99;
  int vlastni = 0;
  zadny.SpustSVolajicim(
      [&](unsigned i) {
        kde = std::this_thread::get_id();
        index = i;
      },
      [&] { ++vlastni; });
  EXPECT_EQ(kde, std::this_thread::get_id());
  EXPECT_EQ(index, 0u);
  EXPECT_EQ(vlastni, 1);
  EXPECT_THROW(zadny.Spust([](unsigned) { throw std::bad_alloc(); }), std::bad_alloc);
}

TEST(WorkerPool, SplitGivesTheRestToTheLastPart) {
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

// A job runs from its start to the return of Spust, also when it throws, and also on a pool
// without threads.
TEST(WorkerPool, ARunningJobIsSeenUntilItReturns) {
  for (unsigned n : {1u, 4u}) {
    TFondVlaken fond(n);
    EXPECT_FALSE(fond.Bezi());
    std::atomic<unsigned> videli{0};
    fond.SpustSVolajicim([&](unsigned) { videli += fond.Bezi(); }, [&] { videli += fond.Bezi(); });
    EXPECT_EQ(videli.load(), n + 1);
    EXPECT_FALSE(fond.Bezi());
    EXPECT_THROW(fond.Spust([](unsigned) { throw std::bad_alloc(); }), std::bad_alloc);
    EXPECT_FALSE(fond.Bezi());
  }
  auto zadneVlakno = [](unsigned, std::function<void()>) -> std::thread { throw std::bad_alloc(); };
  TFondVlaken zadny(2, zadneVlakno);
  bool videl = false;
  zadny.Spust([&](unsigned) { videl = zadny.Bezi(); });
  EXPECT_TRUE(videl);
  EXPECT_FALSE(zadny.Bezi());
}

// A job posted to a pool while one of its jobs runs, from the caller's own part or from a
// worker's part, is never handed to the workers: it trips the assertion, and without
// assertions it runs on the posting thread while the running job completes on every worker.
TEST(WorkerPool, AJobPostedWhileOneRunsIsNotTakenByThePool) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto Vnoreny = [](bool zPraceVlakna) {
    TFondVlaken fond(3);
    std::vector<int> vnejsi(3, 0), vnitrni(3, 0);
    const auto vnitrniUloha = [&] { fond.Spust([&](unsigned j) { ++vnitrni[j]; }); };
    fond.SpustSVolajicim(
        [&](unsigned i) {
          ++vnejsi[i];
          if (zPraceVlakna && i == 1) vnitrniUloha();
        },
        [&] {
          if (!zPraceVlakna) vnitrniUloha();
        });
    std::vector<int> potom(3, 0);
    fond.Spust([&](unsigned i) { ++potom[i]; });
    return vnejsi == std::vector<int>(3, 1) && vnitrni == std::vector<int>(3, 1) && potom == vnejsi;
  };
  for (bool zPraceVlakna : {false, true}) {
    SCOPED_TRACE(zPraceVlakna ? "from a worker" : "from the caller");
#ifdef NDEBUG
    EXPECT_TRUE(Vnoreny(zPraceVlakna));
#else
    EXPECT_DEATH(Vnoreny(zPraceVlakna), "while one of its jobs runs");
#endif
  }
}
