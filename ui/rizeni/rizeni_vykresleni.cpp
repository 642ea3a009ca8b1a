/*
 * Implements IRenderHost for the main window. Obraz and Ovladani copy the shown image and the
 * display options into the structures the render reads, and the render's callbacks are turned into
 * signals. Vykresli runs the render and then drops any deferred render request, while
 * PozadejVykresleni defers through TStavPrace while the window is busy. NastavPrepocitavamObraz
 * holds a TPrace::Vykreslovani mark for the render's length, so PrepocitavamObraz and other work
 * see it running. The histogram methods set MamPuvodniHistogram, which
 * VykresliSPuvodnimHistogramem and AutomatickyRoztahni use to skip a second pass.
 */
#include "ui/rizeni/rizeni_vykresleni.h"

#include <QCoreApplication>

#include "render/definice_vlaken.h"
#include "render/roztazeni_histogramu.h"
#include "ui/rizeni/kurzor.h"

TRizeniVykresleni::TRizeniVykresleni(TZobrazenyObraz& obraz, const TVolbyZobrazeni& volby, TStavPrace& prace,
                                     QObject* rodic)
    : QObject(rodic), obraz_(obraz), volby_(volby), prace_(prace) {}

TObrazKVykresleni TRizeniVykresleni::Obraz() const {
  const TZobrazenyObraz& z = obraz_;
  TObrazKVykresleni o;
  o.Data = z.DataObrazu.Data();
  o.VelikostDat = z.DataObrazu.Velikost();
  o.TypDat = z.TypDatObrazu;
  o.BitovaHloubka = z.BitovaHloubkaObrazu();
  o.Sirka = z.SirkaObrazu;
  o.Vyska = z.VyskaObrazu;
  o.PocetPrvku = z.PocetPrvkuObrazu;
  o.Rozsah = z.Rozsah;
  o.TypSouboru = z.TypOtevrenehoSouboru;
  o.UhelRotace = z.Rotace.UhelRotace;
  o.PrevracenoHorizontalne = z.Rotace.PrevracenoHorizontalne;
  o.PrevracenoVertikalne = z.Rotace.PrevracenoVertikalne;
  o.SouborNelzeNacist = z.SouborNelzeNacist();
  o.VerzeDat = z.VerzeDat;
  return o;
}

TOvladaniVykresleni TRizeniVykresleni::Ovladani() const {
  TOvladaniVykresleni v;
  v.HorniHranice = volby_.Limity.HorniPozice;
  v.SpodniHranice = volby_.Limity.SpodniPozice;
  v.Inverze = volby_.Inverze;
  v.Superpixel = volby_.Superpixel;
  v.AplikujKorekci = volby_.GammaKorekce;
  // A pointer to the shared gamma table is passed, not the table itself.
  v.GammaLut = &Sdileny().GammaLut;
  v.VybranyVzor = static_cast<uint32_t>(volby_.Bayer);
  return v;
}

const TBitmapa32& TRizeniVykresleni::ZdrojPohledu() const {
  const TBitmapa32& s = vystupy_.BitmapaSuperpixelu;
  // The superpixel bitmap is used only when the option is on and that bitmap has a size; otherwise
  // the display bitmap is used, for example when the option was just switched on and no render has
  // filled the superpixel bitmap yet.
  return volby_.Superpixel && s.Sirka > 0 && s.Vyska > 0 ? s : vystupy_.VystupniBitmapa;
}

void TRizeniVykresleni::NastavPrepocitavamObraz(bool prepocitavam) {
  // emplace starts a hold that lasts until reset, so the mark spans from the render's start
  // callback to its end callback.
  if (prepocitavam)
    prepocet_.emplace(prace_.Zacni(TPrace::Vykreslovani));
  else
    prepocet_.reset();
}

void TRizeniVykresleni::NastavKurzorCekani(bool cekani) { NastavPresypaciHodiny(cekani); }
void TRizeniVykresleni::ZpracujZpravy() { QCoreApplication::processEvents(); }

bool TRizeniVykresleni::Vykresli() {
  if (!VlaknaVytvorena() || !VykresliDataDoBitmapy(*this)) return false;
  // The render read the controls after the messages it let run: every render asked for
  // before it is done.
  prace_.Zrus(TPozadavek::Vykresleni);
  return true;
}

void TRizeniVykresleni::PozadejVykresleni() {
  if (prace_.Zaneprazdneno()) {
    prace_.Odloz(TPozadavek::Vykresleni, [this] { PozadejVykresleni(); });
    return;
  }
  Vykresli();
}

bool TRizeniVykresleni::ZjistiHistogram() {
  if (!VlaknaVytvorena() || !::ZjistiHistogram(*this)) return false;
  obraz_.MamPuvodniHistogram = true;
  return true;
}

bool TRizeniVykresleni::PrevezmiHistogram(std::vector<uint64_t>&& data) {
  // The expected size is BinuHistogramuDat bins per channel, times three for a colour image; data
  // of any other size is refused.
  const size_t binu = size_t(BinuHistogramuDat) * (obraz_.Barevny() ? 3 : 1);
  if (data.size() != binu || !PrevezmiHistogramDat(vystupy_, std::move(data), obraz_.VerzeDat)) return false;
  obraz_.MamPuvodniHistogram = true;
  return true;
}

bool TRizeniVykresleni::VykresliSPuvodnimHistogramem() {
  if (!VlaknaVytvorena()) return false;
  // When this is true, the render itself counts the data histograms as the pass would, so no
  // separate pass is needed before it.
  const bool bezPruchodu = RenderPocitaJakoPruchod(Obraz(), Ovladani().VybranyVzor);
  if (!obraz_.MamPuvodniHistogram && !bezPruchodu) ZjistiHistogram();
  const bool vykresleno = Vykresli();
  // Returns here when the histogram was already known or nothing was rendered; otherwise the
  // render's own counts are used if it produced them as a pass.
  if (obraz_.MamPuvodniHistogram || !vykresleno) return vykresleno;
  if (vystupy_.HistogramyDatJakoPruchod) {
    NakresliPuvodniHistogram(vystupy_, obraz_.Barevny());
    obraz_.MamPuvodniHistogram = true;
  } else if (ZjistiHistogram()) {
    // The pattern was chosen while the render ran: the pass, and the render again after it.
    Vykresli();
  }
  return true;
}

bool TRizeniVykresleni::AutomatickyRoztahni() {
  // Refused while a render runs, because the stretch starts a render of its own.
  if (!ObrazVykreslen() || prace_.Bezi(TPrace::Vykreslovani)) return false;
  // The hold marks the stretch as running until the method returns, on every path.
  TStavPrace::TDrzeni roztahuji = prace_.Zacni(TPrace::Roztazeni);
  // Cislo identifies the shown image; a change while messages run means another image was loaded,
  // and the stretch is dropped.
  const uint64_t cislo = obraz_.Cislo;
  QCoreApplication::processEvents();
  if (!ObrazVykreslen() || obraz_.Cislo != cislo || !VlaknaVytvorena()) return false;
  if (!obraz_.MamPuvodniHistogram) ZjistiHistogram();
  const THistogramyDat& h = vystupy_.HistogramyDat;
  const TBitovaHloubka trida = obraz_.BitovaHloubkaObrazu();
  // cil starts from the current limits moved into the slider range of the image's class; only its
  // two positions are replaced below.
  TStavLimitu cil = PoNastaveniPosuvniku(volby_.Limity, LimitMaximum(volby_.Limity, trida));
  // The other channels of a mono image are empty.
  const bool barevny = obraz_.Barevny();
  // For a mono image the missing channels are passed as null, so only the first histogram is used.
  const TAutomatickeLimity l =
      SpocitejAutomatickeLimity({h[0].data(), barevny ? h[1].data() : nullptr, barevny ? h[2].data() : nullptr},
                                trida, volby_.ProMinimum, volby_.ProMaximum, cil.HorniPozice, cil.SpodniPozice);
  cil.HorniPozice = l.Horni;
  cil.SpodniPozice = l.Spodni;
  // The limits are emitted before the render, so the options already hold them when Vykresli reads
  // Ovladani.
  emit LimityRoztazeni(cil);
  Vykresli();
  emit Roztazeno();
  QCoreApplication::processEvents();
  return true;
}
