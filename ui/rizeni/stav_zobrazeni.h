// The two plain records that the render, the view and the panels read: the shown image and
// the display options. Controls reflect them; a control's change reaches them as a command of
// the viewer that carries its value. No toolkit in here. User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/definice.h"
#include "common/nastaveni.h"
#include "formats/SER_format.h"
#include "render/geometrie_pohledu.h"
#include "render/rotace.h"
#include "ui/rizeni/rozsahy_posuvniku.h"

// The image the main window shows. The sample buffer belongs to the window from the moment a
// reader has filled it until the next load or shut-down.
struct TZobrazenyObraz {
  TDataBlok DataObrazu;                   // empty for kind 13, which loads without a buffer
  uint64_t PocetPrvkuObrazu = 0;          // W x H pixels (3 x W x H samples for kinds 16, 17); 0 = no image
  TReprezentaceDat TypDatObrazu = rdS16;  // 5 before the first image: the class of the sliders' start range
  TTypOtevrenehoSouboru TypOtevrenehoSouboru = tosZadny;
  uint32_t SirkaObrazu = 0;  // after any quarter turn
  uint32_t VyskaObrazu = 0;
  uint64_t PocetSnimkuSer = 0;
  uint64_t AktualniSnimekSer = 0;  // 1-based
  TStavRotace Rotace;              // the turns and the mirror applied to the buffer as loaded
  std::unique_ptr<TSERsoubor> SerSoubor;  // the open SER reader while a SER file is shown
  TStavNacteni Stav = TStavNacteni::Nacteno;  // the failure of the last load (the view paints its text)
  TNormalizace Normalizace;          // how the loader rescaled float samples (kinds 10, 11)
  TPrevodHodnot Prevod;              // how the samples give the file's values
  TRozsahZobrazeni Rozsah;           // the samples' display range (kinds 7, 8, 9, 12, 14, 15)
  std::string Cesta;                 // the file shown, and its state when it was read (FITS):
  TOtiskSouboru Otisk;               // the statistics of kinds 10 and 11 read it again
  bool MamPuvodniHistogram = false;  // the histogram pass ran for this image
  // Changes whenever the samples change other than by a turn or mirror (a load, a SER frame, a
  // release); the render then counts the data histograms again.
  uint64_t VerzeDat = 0;
  // Counts the images shown: every load that ends changes it. A request that belongs to one
  // image (a turn, a stretch) keeps the number it was asked under and compares it when it
  // runs, so it acts on the image it was asked for or not at all.
  uint64_t Cislo = 0;
  double CasNacteni = 0;  // milliseconds of the last load

  TBitovaHloubka BitovaHloubkaObrazu() const { return InfoTypu(TypDatObrazu).Trida; }
  bool Barevny() const { return InfoTypu(TypDatObrazu).Barevny; }
  // The failure code 1..4 of the last load, 0 when it loaded (SouborNelzeNacist).
  uint8_t SouborNelzeNacist() const { return KodChyby(Stav); }
};

// What the display switches, the limit controls and the view menus hold.
struct TVolbyZobrazeni {
  TStavLimitu Limity;         // the two limit sliders: maxima and positions
  bool VlastniLimit = false;  // a typed maximum is in force
  TPolitikaLimitu Politika = TPolitikaLimitu::Pamatovat;
  double ProMinimum = 1;  // percentages of the automatic stretch
  double ProMaximum = 99;
  bool GammaKorekce = false;  // cbGammaKorekce; the workers read its copy Aplikuj_Korekci
  double Gamma = 2.2;         // fseGamma; GammaLut is built from it
  bool Inverze = false;
  bool Superpixel = false;
  TVzorBayer Bayer = TVzorBayer::Zadny;  // as loaded; the render turns it with the image
  bool Skalovat = false;                 // fit the image into the window
  TMetodaPrekresleni MetodaPrekresleni = TMetodaPrekresleni::Prumerovani;
  TInterpolace Interpolace = TInterpolace::PoKliknuti;  // TypInterpolace
  // The rotation menu's two check items: the kept turns go on to every image, and camera images
  // are turned against their EXIF orientation.
  bool AplikovatNaVsechny = false;
  bool OtacetPodleExifu = false;
  bool NahledKamery = true;          // a camera file is read as its embedded preview (rbNahled)
  bool NahledyIndividualne = false;  // each thumbnail stretched by itself (rb_Nahledy_individualne)
  uint8_t KvalitaKom = 0;            // the JPEG quality item 0..6 (70 % ... 100 %)
  TRezimZobrazeni RezimZobrazeni = TRezimZobrazeni::Skryto;  // the side pane
  bool UkazInformace = false;        // the information pane is shown
  bool RezimPrehravani = false;      // the slideshow's controls stand in place of the camera controls
  bool SouradniceVeSnimku = false;   // the view's coordinate label follows the pointer
  bool UlozSouradnice = false;       // a click in the loupe appends the position to the coordinates file
  TRazeni Razeni = TRazeni::PodleNazvu;  // the file list's order
  bool Vzestupne = true;
};

// What the main view shows, as the view keeps it: its zoom, the cached cut-out with where it
// lies in the paint box, and the part of the paint box in sight when it last painted. Written
// by the view only; the exports and the side pane read it.
struct TStavPohledu {
  int16_t PriblizeniProcenta = 100;
  double CasPrekresleni = 0;  // milliseconds of the last redraw
  TBitmapa32 BitmapaVyrezu;
  TPravouhelnik OblastVyrezu;  // where the cut-out lies in the paint box
  TPravouhelnik CelyObraz;     // the whole scaled picture it was cut from (within the paint box)
  TPravouhelnik Viditelne;     // the scroll position and the client size at the last paint
  bool PrepocitatVyrez = false;  // the cut-out must be made again (a render asks by its count)
  bool Interpolovano = false;    // the cut-out is a smooth resampling
  uint64_t VerzeVyrezu = 0;      // the render's VerzeVystupu the cut-out was made from
};
