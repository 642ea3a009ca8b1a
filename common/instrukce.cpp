/*
 * Probes the processor only on the first call to Instrukce and caches the flags in a
 * function-local static, which the language initializes once.
 */
#include "common/instrukce.h"

const TInstrukce& Instrukce() {
  static const TInstrukce i = [] {
    TInstrukce t;
#ifdef KELVORA_SIMD_X86
    __builtin_cpu_init();
    t.Avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
             __builtin_cpu_supports("popcnt");
    t.Avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    t.Avx512Vbmi = t.Avx512 && __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2");
#endif
    return t;
  }();
  return i;
}
