/*
 * One atomic pool pointer; the release store and acquire load let a reader see the pool fully
 * built.
 */
#include "common/paralelne.h"

#include <atomic>

namespace {
std::atomic<TFondVlaken*> g_fondBehu{nullptr};
}  // namespace

TFondVlaken* FondBehu() { return g_fondBehu.load(std::memory_order_acquire); }
void NastavFondBehu(TFondVlaken* fond) { g_fondBehu.store(fond, std::memory_order_release); }
