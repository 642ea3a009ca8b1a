// Timing helpers shared by the benchmarks: the clocks, the statistics of a set of runs, timing
// by turns, and barriers that keep the compiler from dropping the work being timed.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <vector>

// Milliseconds on the monotonic clock.
inline double Ted() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Milliseconds of CPU time of all threads of the process.
inline double CpuProcesu() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The middle value (the upper one of an even count).
inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The least value.
inline double Nejlepsi(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// The times of a callable, in milliseconds. The machine is shared: the best run shows what the
// code costs, the median what the load around it adds, and the CPU time of all threads (the
// median per run) what it costs regardless of the load.
struct TCas {
  double nejlepsi, median, cpu;
};

// How a callable is timed: `behu` timed runs in `kol` rounds, each round starting with one
// untimed warm-up run.
struct TBehy {
  int behu;
  int kol = 1;
};

// Several callables timed by turns: in each of b.kol rounds every callable in its turn runs a
// warm-up and then b.behu / b.kol timed runs, so that a change of the machine's load weighs on
// all of them alike.
template <class... F>
std::array<TCas, sizeof...(F)> ZmerStridave(TBehy b, F&&... f) {
  constexpr size_t N = sizeof...(F);
  std::array<std::vector<double>, N> t, c;
  const auto jeden = [&](size_t i, auto& g) {
    g();  // warm up
    for (int j = 0; j < b.behu / b.kol; ++j) {
      const double c0 = CpuProcesu(), t0 = Ted();
      g();
      t[i].push_back(Ted() - t0);
      c[i].push_back(CpuProcesu() - c0);
    }
  };
  for (int k = 0; k < b.kol; ++k) {
    size_t i = 0;
    (jeden(i++, f), ...);
  }
  std::array<TCas, N> v;
  for (size_t i = 0; i < N; ++i) v[i] = {Nejlepsi(t[i]), Median(t[i]), Median(c[i])};
  return v;
}

// One callable: a warm-up, then b.behu timed runs (in b.kol rounds).
template <class F>
TCas Zmer(TBehy b, F&& f) {
  return ZmerStridave(b, f)[0];
}

// The median of `behu` times that `f` measures itself (with Ted()) and returns: for runs that
// prepare their input before the part that is timed.
template <class F>
double MedianVlastnichCasu(int behu, F&& f) {
  std::vector<double> t;
  for (int i = 0; i < behu; ++i) t.push_back(f());
  return Median(t);
}

// The value counts as read here, so the work that made it cannot be dropped.
template <class T>
inline void Zachovej(const T& v) {
  asm volatile("" : : "r,m"(v) : "memory");
}

// Every store made so far counts as read here.
inline void ZachovejZapisy() { asm volatile("" : : : "memory"); }
