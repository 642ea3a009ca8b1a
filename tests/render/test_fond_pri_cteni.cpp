// A long FITS read on the recompute pool hands its reading steps to the caller outside the
// pool's jobs: a window that lets messages run there may have a paint resample the view on the
// same pool while the read goes on.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "formats/FitsReader.h"
#include "render/definice_vlaken.h"
#include "render/lanczos.h"
#include "support/docasna_slozka.h"
#include "support/fits_writer.h"

namespace {

// A progress whose every report and reading step does what a paint of the view would do: a
// Lanczos resampling large enough to run on the recompute pool.
class TPrubehSPrekreslenim : public IProgress {
 public:
  TPrubehSPrekreslenim() {
    zdroj_.Nastav(1024, 1024);
    for (int32_t y = 0; y < zdroj_.Vyska; ++y)
      for (int32_t x = 0; x < zdroj_.Sirka; ++x)
        zdroj_.Radek(y)[x] =
            0xFF000000u | uint32_t(x & 255) << 16 | uint32_t(y & 255) << 8 | uint32_t((x ^ y) & 255);
    ocekavany_.Nastav(301, 233);
    EXPECT_TRUE(PrevzorkujLanczos(zdroj_, ocekavany_));
  }
  void FAktualizujPozici(int32_t) override { Prekresli(); }
  void NastavViditelny(bool) override {}
  void KrokCteni(uint64_t, uint64_t) override { Prekresli(); }

  int volani = 0;        // reports and reading steps
  int vJobuFondu = 0;    // of them while a job of the recompute pool ran
  int spravnych = 0;     // resamplings that gave the expected picture

 private:
  void Prekresli() {
    ++volani;
    if (VlaknaPrepoctu().Bezi()) {
      ++vJobuFondu;
      return;  // a resampling now would post a second job to the running pool
    }
    TBitmapa32 cil;
    cil.Nastav(ocekavany_.Sirka, ocekavany_.Vyska);
    if (PrevzorkujLanczos(zdroj_, cil) && cil.Pixely == ocekavany_.Pixely) ++spravnych;
  }
  TBitmapa32 zdroj_, ocekavany_;
};

}  // namespace

TEST(PoolDuringRead, ALongReadLetsItsStepsResampleOnTheSamePool) {
  const uint64_t w = 8192, h = 4096;
  struct TPripad {
    const char* popis;
    int bitpix;
    const char* bzero;
  };
  const TPripad pripady[] = {
      {"8-bit, converted in place", 8, "0"},
      {"16-bit unsigned, swapped in place", 16, "32768"},
  };
  VytvorVlakna(3);
  TDocasnaSlozka slozka;
  for (const TPripad& c : pripady) {
    SCOPED_TRACE(c.popis);
    const uint64_t bajtu = w * h * uint64_t(c.bitpix / 8);
    std::vector<uint8_t> data(bajtu);
    for (uint64_t i = 0; i < bajtu; ++i) data[i] = uint8_t(i * 7 + i / 8191);
    const std::string cesta = slozka / "snimek.fits";
    ASSERT_TRUE(TFitsPisar::Obraz(c.bitpix, w, h).Karta("BZERO", c.bzero).Bajty(data).Zapis(cesta));

    TFitsReader ctenar(cesta);
    ASSERT_TRUE(ctenar.ReadHeader());
    std::vector<uint8_t> buffer(ctenar.VelikostVystupu());
    TPrubehSPrekreslenim prubeh;
    ASSERT_EQ(ctenar.ReadImage(buffer.data(), buffer.size(), &prubeh, 4), buffer.size());
    EXPECT_GE(prubeh.volani, 2);
    EXPECT_EQ(prubeh.vJobuFondu, 0);
    EXPECT_EQ(prubeh.spravnych, prubeh.volani);

    // Every sample as the file holds it.
    uint64_t spatnych = 0;
    if (c.bitpix == 8) {
      spatnych = buffer == data ? 0 : 1;
    } else {
      for (uint64_t i = 0; i < w * h; ++i) {
        uint16_t v;
        std::memcpy(&v, buffer.data() + 2 * i, 2);
        spatnych += v != (uint16_t(data[2 * i] << 8 | data[2 * i + 1]) ^ 0x8000u);
      }
    }
    EXPECT_EQ(spatnych, 0u);
  }
  UvolniVlakna();
}
