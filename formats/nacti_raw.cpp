#include "formats/nacti_raw.h"

#include <cstring>
#include <exception>
#include <new>
#include <thread>

#include "common/pamet.h"
#include "common/soubor_io.h"
#include "formats/exif.h"
#include "formats/jpeg.h"
#include "formats/libraw.h"

namespace {

// An error raised while reading or decoding: ends the load with status 1 and a message.
struct TChybaRaw {
  std::string text;
};

void Hlas(IProgress* prubeh, int32_t pozice) {
  if (!prubeh) return;
  prubeh->FAktualizujPozici(pozice);
  prubeh->ZpracujZpravy();
}

// The decoder's progress callback: a reading step on the thread that runs the load (never on
// a thread of the library's own).
struct TKrokyDekoderu {
  IProgress* prubeh;
  std::thread::id vlakno;
  static int Krok(void* data, int, int, int) {
    const auto* k = static_cast<const TKrokyDekoderu*>(data);
    if (std::this_thread::get_id() == k->vlakno) k->prubeh->KrokCteni(0, 0);
    return 0;
  }
};

// Reads the whole file into `soubor`, a buffer of this load alone (a nested load, run while
// this one lets messages be processed, reads into its own). False when the file is over
// NejvetsiRawSoubor. Each piece read is a reading step of `prubeh` (may be null).
bool NactiCelySoubor(const std::string& cesta, TDataBlok& soubor, size_t& delka, IProgress* prubeh) {
  delka = 0;
  TCtenySoubor f;
  switch (f.Otevri(cesta)) {
    case TCtenySoubor::Vysledek::Ok:
      break;
    case TCtenySoubor::Vysledek::Neexistuje:
      throw TChybaRaw{"File not found: " + cesta};
    case TCtenySoubor::Vysledek::NeniSoubor:
      throw TChybaRaw{"Not a regular file: " + cesta};
    case TCtenySoubor::Vysledek::NelzeOtevrit:
      throw TChybaRaw{"Cannot open file: " + cesta};
  }
  const uint64_t velikost = f.Velikost();
  if (velikost > NejvetsiRawSoubor) return false;
  soubor = TDataBlok::Alokuj(static_cast<size_t>(velikost));
  if (!soubor) throw TChybaRaw{"Not enough memory to read the file"};
  const auto krok = [prubeh](uint64_t) {
    if (prubeh) prubeh->KrokCteni(0, 0);
  };
  if (velikost > 0 && !f.CtiPoKusech(0, soubor.Data(), static_cast<size_t>(velikost), krok))
    throw TChybaRaw{"Cannot read file: " + cesta};
  delka = static_cast<size_t>(velikost);
  return true;
}

// A LibRaw step that failed on a file the library had accepted: a decoding error.
void Zkontroluj(int kod, const char* krok) {
  if (kod != 0) throw TChybaRaw{std::string("LibRaw could not ") + krok + " (error " + std::to_string(kod) + ")"};
}

// EXIF rows of a JPEG preview, when a table was handed.
void PrectiExifNahledu(const libraw_processed_image_t& nahled, IKeyValueTable* parametry) {
  if (!parametry) return;
  std::string chyba;
  if (!PrectiExif(nahled.data, nahled.data_size, parametry, chyba)) throw TChybaRaw{chyba};
}

bool JeJpeg(const libraw_processed_image_t* o) { return o && o->type == LIBRAW_IMAGE_JPEG; }

// Preview mode, after the file was accepted: status 0 or 1.
uint8_t NactiNahled(TNactenyObraz& obraz, libraw_data_t* h, IProgress* prubeh, IKeyValueTable* parametry) {
  if (LibRaw.libraw_unpack_thumb(h) != 0) return 1;
  Hlas(prubeh, 20);
  int kod = 0;
  TLibRawObraz nahled(LibRaw.libraw_dcraw_make_mem_thumb(h, &kod));
  Hlas(prubeh, 40);
  if (!JeJpeg(nahled.get())) return 1;

  TDataBlok rgb;
  uint32_t sirka = 0, vyska = 0;
  std::string chyba;
  if (!DekodujJpeg(nahled->data, nahled->data_size, rgb, sirka, vyska, chyba)) throw TChybaRaw{chyba};
  Hlas(prubeh, 60);
  PrectiExifNahledu(*nahled, parametry);

  const uint64_t vzorku = uint64_t(3) * sirka * vyska;
  if (vzorku == 0 || rgb.Velikost() < vzorku) throw TChybaRaw{"The JPEG decoder returned no picture"};
  obraz.Data = std::move(rgb);
  obraz.Sirka = sirka;
  obraz.Vyska = vyska;
  obraz.TypDat = rdRawRGB8;
  obraz.PocetPrvku = vzorku;
  return 0;
}

// Full mode, after the file was accepted: status 0 or 1.
uint8_t NactiPlne(TNactenyObraz& obraz, libraw_data_t* h, IProgress* prubeh, IKeyValueTable* parametry) {
  LibRaw.libraw_set_output_bps(h, 16);
  LibRaw.libraw_set_no_auto_bright(h, 1);
  LibRaw.libraw_set_output_color(h, 0);  // the camera's raw colour space
  Zkontroluj(LibRaw.libraw_unpack(h), "unpack the sensor data");
  Hlas(prubeh, 20);
  Zkontroluj(LibRaw.libraw_dcraw_process(h), "process the sensor data");
  Hlas(prubeh, 60);

  int kod = 0;
  TLibRawObraz snimek(LibRaw.libraw_dcraw_make_mem_image(h, &kod));
  if (!snimek) return 1;
  // Only a bitmap of 3 x 16-bit samples that holds all of them is taken.
  const uint64_t vzorku = uint64_t(3) * snimek->width * snimek->height;
  if (snimek->type != LIBRAW_IMAGE_BITMAP || snimek->colors != 3 || snimek->bits != 16 || vzorku == 0 ||
      snimek->data_size < vzorku * 2)
    return 1;
  Hlas(prubeh, 80);
  TDataBlok data = TDataBlok::Alokuj(static_cast<size_t>(vzorku * 2));
  if (!data) throw TChybaRaw{"Not enough memory for the image"};
  std::memcpy(data.Data(), snimek->data, static_cast<size_t>(vzorku * 2));
  const uint32_t sirka = snimek->width, vyska = snimek->height;
  snimek.reset();

  // EXIF from the embedded preview, when it is a JPEG.
  LibRaw.libraw_unpack_thumb(h);
  kod = 0;
  TLibRawObraz nahled(LibRaw.libraw_dcraw_make_mem_thumb(h, &kod));
  if (JeJpeg(nahled.get())) PrectiExifNahledu(*nahled, parametry);
  nahled.reset();

  obraz.Data = std::move(data);
  obraz.Sirka = sirka;
  obraz.Vyska = vyska;
  obraz.TypDat = rdRawRGB16;
  obraz.PocetPrvku = vzorku;
  return 0;
}

}  // namespace

void NactiRawSoubor(TNactenyObraz& obraz, const std::string& cesta, IProgress* prubeh,
                    IKeyValueTable* parametry, bool nahled) {
  obraz.ChybaDekodovani = false;
  if (!PodporaRaw) {
    obraz.Selhalo(TStavNacteni::ChybiLibRaw, "LibRaw is not available");
    return;
  }
  obraz.Selhalo(TStavNacteni::NelzePouzit, "LibRaw does not accept the file, or it has no usable image");
  if (parametry) {
    parametry->Vyprazdni();
    Sdileny().NactenyExif.reset();
  }
  try {
    // The copy of the file outlives the decoder, which reads from it, and is released with
    // the load.
    TDataBlok soubor;
    size_t delka = 0;
    if (!NactiCelySoubor(cesta, soubor, delka, prubeh)) return;  // over NejvetsiRawSoubor
    // The decoder's own steps keep the window live where the library reports them.
    TKrokyDekoderu kroky{prubeh, std::this_thread::get_id()};
    TLibRawDekoder dekoder(LibRaw.libraw_init(0));
    if (!dekoder) throw TChybaRaw{"LibRaw cannot create a decoder"};
    if (prubeh && LibRaw.libraw_set_progress_handler)
      LibRaw.libraw_set_progress_handler(dekoder.get(), &TKrokyDekoderu::Krok, &kroky);
    Hlas(prubeh, 10);
    if (LibRaw.libraw_open_buffer(dekoder.get(), soubor.Data(), delka) != 0) return;
    TNactenyObraz vysledek;
    const uint8_t stav = nahled ? NactiNahled(vysledek, dekoder.get(), prubeh, parametry)
                                : NactiPlne(vysledek, dekoder.get(), prubeh, parametry);
    dekoder.reset();
    if (stav != 0) return;
    obraz.Data = std::move(vysledek.Data);
    obraz.Sirka = vysledek.Sirka;
    obraz.Vyska = vysledek.Vyska;
    obraz.TypDat = vysledek.TypDat;
    obraz.PocetPrvku = vysledek.PocetPrvku;
    obraz.Stav = TStavNacteni::Nacteno;
    obraz.Duvod.clear();
    return;
  } catch (const TChybaRaw& e) {
    obraz.Duvod = e.text;
  } catch (const std::bad_alloc&) {
    obraz.Duvod = "Not enough memory";
  } catch (const std::exception& e) {
    obraz.Duvod = e.what();
  } catch (...) {
    obraz.Duvod = "Unknown error";
  }
  obraz.ChybaDekodovani = true;
}

std::string TextChybyRaw(const TNactenyObraz& obraz) {
  if (!obraz.ChybaDekodovani) return {};
  return std::string(PrefixChybyRaw) + "\n" + obraz.Duvod;
}
