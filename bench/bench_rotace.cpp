// Quarter turn of a 6000 x 4000 16-bit RGB image (6 bytes per pixel, 144 MB) against a plain
// copy of the same buffer into an already touched target (goal <= 3x): on one thread against
// memcpy on one thread, and on the worker pool against the same copy split over the same pool.
// The half turn and the two mirrors (in place, one thread) are printed for reference. Each
// figure is the median of several runs after one warm-up run.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/fond_vlaken.h"
#include "common/pamet.h"
#include "mereni.h"
#include "render/rotace.h"

namespace {

constexpr uint32_t W = 6000, H = 4000;
constexpr size_t Px = 6;
constexpr size_t Bajtu = size_t{W} * H * Px;
constexpr int Opakovani = 7;

}  // namespace

int main() {
  TDataBlok zdroj = TDataBlok::Alokuj(Bajtu);
  TDataBlok cil = TDataBlok::Alokuj(Bajtu);
  if (zdroj.Prazdny() || cil.Prazdny()) {
    std::fprintf(stderr, "cannot allocate %zu bytes twice\n", Bajtu);
    return 1;
  }
  uint32_t x = 12345;
  for (size_t i = 0; i < Bajtu; ++i) {
    x = x * 1103515245u + 12345u;
    zdroj.Data()[i] = static_cast<uint8_t>(x >> 24);
  }
  std::memset(cil.Data(), 0, Bajtu);
  std::printf("image %u x %u, %zu bytes per pixel (%.0f MB)\n", W, H, Px, Bajtu / 1e6);

  const double tKopie = Zmer({Opakovani}, [&] { std::memcpy(cil.Data(), zdroj.Data(), Bajtu); }).median;
  const double tVpravo =
      Zmer({Opakovani}, [&] { RotujDataDo(zdroj.Data(), cil.Data(), W, H, Px, srDoprava); }).median;
  const double tVlevo =
      Zmer({Opakovani}, [&] { RotujDataDo(zdroj.Data(), cil.Data(), W, H, Px, srDoleva); }).median;
  std::printf("one thread:\n");
  std::printf("  plain copy                 %8.2f ms\n", tKopie);
  std::printf("  quarter turn right         %8.2f ms   ratio %.2f (goal <= 3)\n", tVpravo, tVpravo / tKopie);
  std::printf("  quarter turn left          %8.2f ms   ratio %.2f (goal <= 3)\n", tVlevo, tVlevo / tKopie);

  TFondVlaken fond(PocetLogickychCpu());
  const TRozdeleni r{Bajtu, fond.Pocet(), 4096};
  const auto kopieFond = [&] {
    fond.Spust([&](unsigned i) {
      std::memcpy(cil.Data() + r.Od(i), zdroj.Data() + r.Od(i), r.Od(i + 1) - r.Od(i));
    });
  };
  const double tKopieFond = Zmer({Opakovani}, kopieFond).median;
  const double tVpravoFond =
      Zmer({Opakovani}, [&] { RotujDataDo(zdroj.Data(), cil.Data(), W, H, Px, srDoprava, &fond); }).median;
  const double tVlevoFond =
      Zmer({Opakovani}, [&] { RotujDataDo(zdroj.Data(), cil.Data(), W, H, Px, srDoleva, &fond); }).median;
  std::printf("pool of %u workers:\n", fond.Pocet());
  std::printf("  plain copy                 %8.2f ms\n", tKopieFond);
  std::printf("  quarter turn right         %8.2f ms   ratio %.2f (goal <= 3); %.2f of the one-thread copy\n",
              tVpravoFond, tVpravoFond / tKopieFond, tVpravoFond / tKopie);
  std::printf("  quarter turn left          %8.2f ms   ratio %.2f (goal <= 3); %.2f of the one-thread copy\n",
              tVlevoFond, tVlevoFond / tKopieFond, tVlevoFond / tKopie);

  // The whole operation as the window runs it: a new block (reused from the kept one after the
  // first turn), the turn on the pool, and the swap.
  uint32_t w = W, h = H;
  const double tCele = Zmer({Opakovani}, [&] { RotujData(zdroj, w, h, Px, srDoprava, &fond); }).median;
  std::printf("  RotujData (with its block) %8.2f ms   ratio %.2f\n", tCele, tCele / tKopieFond);
  std::printf("in place, one thread:\n");

  const double t180 = Zmer({Opakovani}, [&] { RotujData180(zdroj, w, h, Px); }).median;
  const double tH = Zmer({Opakovani}, [&] { PrevratDataHorizontalne(zdroj, w, h, Px); }).median;
  const double tV = Zmer({Opakovani}, [&] { PrevratDataVertikalne(zdroj, w, h, Px); }).median;
  std::printf("  half turn                  %8.2f ms   ratio %.2f\n", t180, t180 / tKopie);
  std::printf("  mirror left-right          %8.2f ms   ratio %.2f\n", tH, tH / tKopie);
  std::printf("  mirror top-bottom          %8.2f ms   ratio %.2f\n", tV, tV / tKopie);
  return 0;
}
