#include "ui/rizeni/nacitani.h"

#include <sys/stat.h>

#include <new>

#include "common/jazyk.h"
#include "common/pamet.h"
#include "common/pomocne_fce.h"
#include "formats/nacti_fit.h"
#include "formats/nacti_raw.h"
#include "render/definice_vlaken.h"
#include "render/fyzikalni_median.h"
#include "ui/rizeni/kurzor.h"

namespace {

// SER header keys in the language in force; null (the reader's English keys) before the first
// switch.
const char* TextHlavickySer(int cislo) {
  const std::string_view t = Preklad(cislo);
  return t.empty() ? nullptr : t.data();  // the texts are literals, so they end with a zero byte
}

bool Existuje(const std::string& cesta) {
  struct stat st;
  return ::stat(cesta.c_str(), &st) == 0;
}

}  // namespace

TNacitani::TNacitani(TZobrazenyObraz& obraz, const TVolbyZobrazeni& volby, TStavPrace& prace,
                     TRizeniVykresleni& vykresleni, TRotaceObrazu& rotace, TModelSeznamu& model, IOknoNacitani& okno,
                     QObject* rodic)
    : QObject(rodic),
      obraz_(obraz),
      volby_(volby),
      prace_(prace),
      vykresleni_(vykresleni),
      rotace_(rotace),
      model_(model),
      okno_(okno) {
  NastavTextyHlavickySer(&TextHlavickySer);
}

void TNacitani::NastavVystup() {
  // The display bitmap for the new size, sized as the render sizes it; black when no render
  // can follow.
  TBitmapa32& b = vykresleni_.Vystupy().VystupniBitmapa;
  const auto w = static_cast<int32_t>(obraz_.SirkaObrazu), h = static_cast<int32_t>(obraz_.VyskaObrazu);
  if (VlaknaVytvorena())
    NastavVystupniBitmapu(b, w, h, obraz_.TypDatObrazu);
  else
    b.Nastav(w, h);
}

bool TNacitani::NactiSoubor(const std::string& jmeno) {
  TSdilenyStav& s = Sdileny();
  if (prace_.ObrazSePouziva() || s.Koncime) return false;
  TStavPrace::TDrzeni nacitam = prace_.Zacni(TPrace::Nacitani);
  // The image shown from now on is another one, whatever the outcome: a request held back for
  // the previous one (asked before or during this load) is dropped.
  struct TDalsiObraz {
    uint64_t& Cislo;
    ~TDalsiObraz() { ++Cislo; }
  } dalsi{obraz_.Cislo};
  obraz_.Stav = TStavNacteni::Nacteno;
  s.JPG_Orientace = 0;
  NastavPresypaciHodiny(true);
  UvolniData(false);

  const std::string cesta = s.SoucasnyAdresar + jmeno;
  obraz_.Cesta = cesta;
  obraz_.Prevod = {};
  obraz_.Rozsah = {};
  obraz_.Otisk = {};
  if (!Existuje(cesta)) {
    NastavChybuNacteni(TStavNacteni::NelzePrecist);
    return true;
  }
  emit UkazPrubeh(true);
  const TCasovaZnacka start = TedVr();
  obraz_.SirkaObrazu = 0;
  obraz_.VyskaObrazu = 0;
  TStavNacteni stav = TStavNacteni::Nacteno;

  try {
    if (JeToFit(jmeno)) {
      emit RezimSouboru(tosFits);
      obraz_.PocetSnimkuSer = 0;
      TNactenyObraz vysledek;
      NactiFitSoubor(vysledek, cesta, okno_.UkazatelPrubehu(), okno_.TabulkaParametru(), true);
      if (vysledek.Nacteno())
        Prevezmi(vysledek, tosFits);
      else
        stav = vysledek.Stav;
    } else if (JeToSer(jmeno)) {
      stav = NactiSerSoubor(cesta);
    } else if (JeToRaw(jmeno)) {
      emit RezimSouboru(tosRaw);
      obraz_.PocetSnimkuSer = 0;
      stav = NactiKameru(cesta);
    } else {
      obraz_.TypOtevrenehoSouboru = tosZadny;
      stav = TStavNacteni::NelzePouzit;
    }

    // Common end, success or failure.
    if (obraz_.SirkaObrazu > 0 && obraz_.VyskaObrazu > 0) emit ZvysPriblizeni(obraz_.SirkaObrazu, obraz_.VyskaObrazu);
    obraz_.CasNacteni = CasVr(start, TedVr());
    if (stav != TStavNacteni::Nacteno) {
      NastavChybuNacteni(stav);
    } else {
      emit PoNacteni();
      NastavVystup();
    }
    emit OznacVyrez();
    if (!(volby_.AplikovatNaVsechny && obraz_.TypOtevrenehoSouboru != tosSer)) {
      obraz_.Rotace = {};
      // The item reads "Ignore rotation from EXIF", yet while it is checked a camera image IS
      // turned by its orientation (6 a quarter left, 8 a quarter right: the reverse of what
      // EXIF prescribes for showing it upright); unchecked, nothing is turned.
      if (stav == TStavNacteni::Nacteno && volby_.OtacetPodleExifu) {
        rotace_.OtocPodleExifu(s.JPG_Orientace);
        NastavVystup();
      }
    } else if (stav == TStavNacteni::Nacteno && rotace_.AplikujUlozenouRotaci()) {
      NastavVystup();
    }
    // After a failure neither the stretch nor the render has anything to show.
    if (stav == TStavNacteni::Nacteno &&
        (volby_.Politika != TPolitikaLimitu::Automaticky || !okno_.RoztahniPriNacteni()))
      vykresleni_.VykresliSPuvodnimHistogramem();
    emit PoVykresleni();
  } catch (const std::bad_alloc&) {
    // An image too large for memory is a load failure like any other.
    obraz_.DataObrazu.Uvolni();
    obraz_.PocetPrvkuObrazu = 0;
    NastavChybuNacteni(TStavNacteni::NelzePouzit);
  }
  emit KonecNacteni(obraz_.BitovaHloubkaObrazu(), obraz_.Barevny());
  NastavPresypaciHodiny(false);
  return true;
}

void TNacitani::Prevezmi(TNactenyObraz& vysledek, TTypOtevrenehoSouboru typ) {
  obraz_.DataObrazu = std::move(vysledek.Data);
  ++obraz_.VerzeDat;
  obraz_.PocetPrvkuObrazu = vysledek.PocetPrvku;
  obraz_.SirkaObrazu = vysledek.Sirka;
  obraz_.VyskaObrazu = vysledek.Vyska;
  obraz_.Normalizace = vysledek.Normalizace;
  obraz_.Prevod = vysledek.Prevod;
  obraz_.Rozsah = vysledek.Rozsah;
  obraz_.Otisk = vysledek.Otisk;
  obraz_.TypOtevrenehoSouboru = typ;
  obraz_.MamPuvodniHistogram = false;
  const TReprezentaceDat predchozi = obraz_.TypDatObrazu;
  obraz_.TypDatObrazu = vysledek.TypDat;
  // The reader counted the histogram of these samples: the pass need not run.
  if (!vysledek.HistogramDat.empty()) vykresleni_.PrevezmiHistogram(std::move(vysledek.HistogramDat));
  okno_.NastavLimityProNovyObraz(predchozi);
  emit NovyObraz();
}

TStavNacteni TNacitani::NactiSerSoubor(const std::string& cesta) {
  emit RezimSouboru(tosSer);
  obraz_.SerSoubor = std::make_unique<TSERsoubor>();
  TSERsoubor& ser = *obraz_.SerSoubor;
  obraz_.PocetSnimkuSer = ser.OtevriSerSoubor(cesta, okno_.TabulkaParametru());
  const uint32_t sirka = ser.Sirka(), vyska = ser.Vyska();
  obraz_.SirkaObrazu = sirka;
  obraz_.VyskaObrazu = vyska;
  if (obraz_.PocetSnimkuSer == 0) return TStavNacteni::NelzePouzit;
  TRozmerSnimkuSer rozmer;
  if (!ser.RozmerSnimku(rozmer)) return TStavNacteni::NelzePouzit;
  if (!ObrazSeVejdeDoPameti(rozmer.Bajtu, sirka, vyska)) return TStavNacteni::PrilisVelky;
  const TReprezentaceDat novy = ser.TypDat();

  obraz_.PocetPrvkuObrazu = rozmer.Pixelu;
  obraz_.TypOtevrenehoSouboru = tosSer;
  obraz_.MamPuvodniHistogram = false;
  obraz_.Normalizace = {};
  obraz_.Rozsah = {};
  const TReprezentaceDat predchozi = obraz_.TypDatObrazu;
  obraz_.TypDatObrazu = novy;
  okno_.NastavLimityProNovyObraz(predchozi);
  emit NovyObraz();
  obraz_.AktualniSnimekSer = 1;
  obraz_.DataObrazu = TDataBlok::Alokuj(static_cast<size_t>(rozmer.Bajtu));
  if (obraz_.DataObrazu.Prazdny() || !NactiSnimekSer(0, okno_.UkazatelPrubehu()))
    return TStavNacteni::NelzePouzit;
  emit PrehravacSer(obraz_.PocetSnimkuSer, ser.PocetCelychSnimku());
  return TStavNacteni::Nacteno;
}

bool TNacitani::NactiSnimekSer(uint64_t index, IProgress* kroky) {
  TDataBlok& data = obraz_.DataObrazu;
  if (!obraz_.SerSoubor || data.Prazdny()) return false;
  ++obraz_.VerzeDat;
  return obraz_.SerSoubor->NactiSerSnimek(index, data.Data(), data.Velikost(), kroky);
}

bool TNacitani::SouborZmizel() {
  const int pozice = model_.IndexAktualnihoSouboru;
  if (!model_.PlatnaPozice(pozice) || Existuje(Sdileny().SoucasnyAdresar + model_.Jmeno(pozice))) return false;
  ++obraz_.Cislo;
  NastavChybuNacteni(TStavNacteni::NelzePrecist);
  return true;
}

TStavNacteni TNacitani::NactiKameru(const std::string& cesta) {
  TNactenyObraz vysledek;
  NactiRawSoubor(vysledek, cesta, okno_.UkazatelPrubehu(), okno_.TabulkaParametru(), volby_.NahledKamery);
  if (const std::string chyba = TextChybyRaw(vysledek); !chyba.empty()) okno_.ZobrazChybu(chyba);
  if (!vysledek.Nacteno()) return vysledek.Stav;
  Prevezmi(vysledek, tosRaw);
  return TStavNacteni::Nacteno;
}

void TNacitani::NastavChybuNacteni(TStavNacteni stav) {
  UvolniData(true);
  NastavPresypaciHodiny(false);
  obraz_.Stav = stav;
  emit ChybaNacteni(stav);
  emit UkazPrubeh(false);
}

void TNacitani::UvolniData(bool iBitmapy) {
  obraz_.DataObrazu.Uvolni();
  ++obraz_.VerzeDat;
  obraz_.PocetPrvkuObrazu = 0;
  if (obraz_.SerSoubor) {
    obraz_.SerSoubor->ZavriSerSoubor();
    obraz_.SerSoubor.reset();
  }
  if (iBitmapy) {
    TVystupyVykresleni& v = vykresleni_.Vystupy();
    v.VystupniBitmapa.Nastav(0, 0);
    v.BitmapaSuperpixelu.Nastav(0, 0);
    v.Zmenseny = TBitmapa32{};
    v.FaktorZmenseneho = 0;
    v.BmpHst.Nastav(0, 0);
    v.BmpHstPuvodni.Nastav(0, 0);
    v.BmpHst.Pixely.shrink_to_fit();
    v.BmpHstPuvodni.Pixely.shrink_to_fit();
  }
  emit DataUvolnena(iBitmapy);
}

void TNacitani::ZmenTypRawDat() {
  if (obraz_.TypOtevrenehoSouboru != tosRaw || model_.SouboryVSeznamu() == 0) return;
  if (Sdileny().Koncime) return;
  if (prace_.Zaneprazdneno()) {
    prace_.Odloz(TPozadavek::RezimKamery, [this] { ZmenTypRawDat(); });
    return;
  }
  const int pozice = model_.IndexAktualnihoSouboru;
  if (!model_.PlatnaPozice(pozice)) return;
  // The cached statistics belong to the other decoding.
  if (TStrukturaSouboru* z = model_.ZaznamNa(pozice)) z->MedianZnam = {};
  NactiSoubor(model_.Jmeno(pozice));
}

bool TNacitani::ZjistiMedianZobrazeneho(TVysledekMedianu& vysledek, IMedianProgress* okno) {
  if (prace_.ObrazSePouziva() || !VlaknaVytvorena() || obraz_.SouborNelzeNacist() != 0 ||
      obraz_.PocetPrvkuObrazu == 0 || obraz_.DataObrazu.Prazdny())
    return false;
  TStavPrace::TDrzeni pocitam = prace_.Zacni(TPrace::Median);
  try {
    // Normalised floats no longer hold the file's values: those come from the file itself, as
    // long as it is the one that was loaded.
    if (obraz_.TypDatObrazu == rdF32 || obraz_.TypDatObrazu == rdRGBF32) {
      if (ZjistiMedianFits(VlaknaPrepoctu(), vysledek, obraz_.Cesta, okno, &obraz_.Otisk) !=
          TStavNacteni::Nacteno)
        vysledek = TVysledekMedianu{};
    } else {
      ZjistiFyzikalniMedian(VlaknaPrepoctu(), vysledek, obraz_.TypDatObrazu, obraz_.PocetPrvkuObrazu,
                            obraz_.SirkaObrazu, obraz_.VyskaObrazu, obraz_.DataObrazu.Data(), obraz_.Prevod,
                            okno);
    }
  } catch (const std::bad_alloc&) {
    vysledek = TVysledekMedianu{};  // no memory for the statistics: nothing is known
  }
  return true;
}
