// The instruction sets beyond the build's own (plain x86-64) that this processor runs, for the
// row paths chosen at run time. Those paths are built by GCC for x86-64 only, in regions of
// their own target (KELVORA_SIMD_X86); elsewhere every set reads as absent.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KELVORA_SIMD_X86 1
#endif

struct TInstrukce {
  bool Avx2 = false;        // AVX2 with BMI1, BMI2 and POPCNT, as every AVX2 processor has them
  bool Avx512 = false;      // AVX-512 F and BW
  bool Avx512Vbmi = false;  // and VBMI and VBMI2
};
// Asked of the processor once.
const TInstrukce& Instrukce();
