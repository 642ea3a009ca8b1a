// A main window stand-in for the render operations: holds an image, the display controls and
// the outputs, and records the calls it gets.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "render/vykresleni.h"

class TTestovaciHostitel : public IRenderHost {
 public:
  TObrazKVykresleni obraz;
  TOvladaniVykresleni ovladani;
  TVystupyVykresleni vystupy;
  bool prepocitavam = false;
  std::vector<std::string> volani;  // the calls in order
  // Runs inside ZpracujZpravy, e.g. a nested request or a change of the controls.
  std::function<void()> priZpravach;

  TObrazKVykresleni Obraz() const override { return obraz; }
  TOvladaniVykresleni Ovladani() const override { return ovladani; }
  TVystupyVykresleni& Vystupy() override { return vystupy; }
  bool PrepocitavamObraz() const override { return prepocitavam; }
  void NastavPrepocitavamObraz(bool p) override {
    prepocitavam = p;
    volani.push_back(p ? "busy" : "idle");
  }
  void NastavKurzorCekani(bool c) override { volani.push_back(c ? "hourglass" : "cursor"); }
  void ZpracujZpravy() override {
    volani.push_back(prepocitavam ? "messages(busy)" : "messages(idle)");
    if (priZpravach) priZpravach();
  }
  void cbSkalovaniChange() override { volani.push_back("size"); }
  void HistogramNakreslen() override { volani.push_back("histogram"); }
  void NakresliNavigacniBitmapu() override { volani.push_back("navigation"); }
  void AktualizujCasoveInformace() override { volani.push_back("timing"); }
  void VykresleniSelhalo(const std::string& duvod) override {
    volani.push_back("failed");
    duvodSelhani = duvod;
  }
  std::string duvodSelhani;

  // Takes over a sample buffer as the shown image.
  void Nastav(std::vector<uint8_t> data, TReprezentaceDat typ, uint32_t sirka, uint32_t vyska,
              TTypOtevrenehoSouboru soubor = tosFits) {
    buffer = std::move(data);
    obraz.Data = buffer.empty() ? nullptr : buffer.data();
    obraz.VelikostDat = buffer.size();
    obraz.TypDat = typ;
    obraz.BitovaHloubka = InfoTypu(typ).Trida;
    obraz.Sirka = sirka;
    obraz.Vyska = vyska;
    const uint64_t pixelu = uint64_t(sirka) * vyska;
    obraz.PocetPrvku = (typ == rdRawRGB16 || typ == rdRawRGB8) ? 3 * pixelu : pixelu;
    obraz.TypSouboru = soubor;
    vystupy.VystupniBitmapa.Nastav(int32_t(sirka), int32_t(vyska));
  }

  // Shows a loaded image in place: the loader's buffer, no copy; it must outlive its use.
  void Ukaz(const TNactenyObraz& n, TTypOtevrenehoSouboru soubor = tosFits) {
    obraz.Data = n.Data.Data();
    obraz.VelikostDat = n.Data.Velikost();
    obraz.TypDat = n.TypDat;
    obraz.BitovaHloubka = n.BitovaHloubka();
    obraz.Sirka = n.Sirka;
    obraz.Vyska = n.Vyska;
    obraz.PocetPrvku = n.PocetPrvku;
    obraz.Rozsah = n.Rozsah;
    obraz.TypSouboru = soubor;
  }

  std::vector<uint8_t> buffer;
};

// Bytes of a buffer of `pixelu` pixels of a kind.
inline size_t BajtuObrazu(TReprezentaceDat typ, uint64_t pixelu) { return size_t(pixelu) * VelikostPixelu(typ); }

// Random bytes (every bit pattern, so floating kinds include NaN and infinities).
inline std::vector<uint8_t> NahodnaData(size_t bajtu, uint32_t semeno) {
  std::mt19937 g(semeno);
  std::vector<uint8_t> d(bajtu);
  for (auto& b : d) b = uint8_t(g());
  return d;
}
