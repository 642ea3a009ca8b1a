// The load dispatch: the shown image is released, the file handed to its reader, the sliders,
// zoom and rotation set for the new image, and the image rendered; a failure shows its text.
#include <sys/stat.h>

#include <cmath>
#include <new>

#include "common/jazyk.h"
#include "common/pomocne_fce.h"
#include "formats/nacti_fit.h"
#include "render/definice_vlaken.h"
#include "ui/hlavni.h"
#include "ui/kurzor.h"
#include "ui/rozsahy_posuvniku.h"
#include "ui/straz.h"

namespace {

bool Existuje(const std::string& cesta) {
  struct stat st;
  return ::stat(cesta.c_str(), &st) == 0;
}

}  // namespace

QString Tfrm_hlavni::TextRozliseni(uint32_t sirka, uint32_t vyska) {
  const uint64_t pixelu = static_cast<uint64_t>(sirka) * vyska;
  return QStringLiteral("%1 %2 × %3 (%4 Mpix)")
      .arg(QString::fromStdString(STR_ROZLISENI))
      .arg(sirka)
      .arg(vyska)
      .arg(QString::number(static_cast<double>(pixelu) * 0.000001, 'f', 1));
}

void Tfrm_hlavni::NactiSoubor(const std::string& jmeno, uint32_t& sirka, uint32_t& vyska) {
  TSdilenyStav& s = Sdileny();
  // A load already running (reached again through processEvents), or the window closing.
  if (Zobrazeny.NactiSouborBezi || s.NacitamSoubor || s.Koncime) return;
  s.SouborNelzeNacist = 0;
  TStraz nacitam(s.NacitamSoubor);
  TStraz bezi(Zobrazeny.NactiSouborBezi);
  s.JPG_Orientace = 0;
  NastavPresypaciHodiny(true);
  if (Prubeh) Prubeh->FAktualizujPozici(0);
  UvolniData(false);

  const std::string cesta = s.SoucasnyAdresar + jmeno;
  if (!Existuje(cesta)) {
    NastavChybuNacteni(3);
    return;
  }
  pnl_ukazatel->show();
  const TCasovaZnacka start = TedVr();
  sirka = 0;
  vyska = 0;
  uint8_t kod = 0;

  // A FITS or camera file: the SER player's bars go, the slideshow and RAW panels come back.
  auto BezPrehravaceSer = [&] {
    if (!s.ZobrazNahledy) {
      pnl_ser_prehravani->hide();
      pnl_ser_fps->hide();
      mi_RezimPrehravani->setEnabled(true);
      pnl_ovl_prehravani->setEnabled(true);
      pnl_ovl_raw->setEnabled(true);
    }
    Zobrazeny.PocetSnimkuSer = 0;
  };

  try {
    if (JeToFit(jmeno)) {
      BezPrehravaceSer();
      TNactenyObraz vysledek;
      NactiFitSoubor(vysledek, cesta, Prubeh, vlParametry);
      if (!vysledek.Nacteno()) {
        kod = KodChyby(vysledek.Stav);
      } else {
        PrevezmiNactenyObraz(vysledek, tosFits, sirka, vyska);
        mi_Editor->setEnabled(true);
      }
    } else if (JeToSer(jmeno)) {
      kod = NactiSerSoubor(cesta, sirka, vyska);
    } else if (JeToRaw(jmeno)) {
      BezPrehravaceSer();
      kod = NactiKameru(cesta, sirka, vyska);
    } else {
      Zobrazeny.TypOtevrenehoSouboru = tosZadny;
      kod = 1;
    }

    // The display bitmap for the new size, sized as the render below sizes it; black when no
    // render can follow.
    auto NastavVystup = [&] {
      if (VlaknaVytvorena() && !s.PrepocitavamObraz)
        NastavVystupniBitmapu(VystupniBitmapa, static_cast<int32_t>(sirka), static_cast<int32_t>(vyska),
                              Zobrazeny.TypDatObrazu);
      else
        VystupniBitmapa.Nastav(static_cast<int32_t>(sirka), static_cast<int32_t>(vyska));
    };

    // Common end, success or failure.
    if (sirka > 0 && vyska > 0) ZvysPriblizeniProMalyObraz(sirka, vyska);
    Zobrazeny.CasNacteni = CasVr(start, TedVr());
    if (kod != 0) {
      NastavChybuNacteni(kod);
      bezi.Uvolni();
    } else {
      NastavVystup();
    }
    PrepocitatVyrez = true;
    Interpolovano = false;
    if (!(mi_aplikuj_na_vsechny->isChecked() && Zobrazeny.TypOtevrenehoSouboru != tosSer)) {
      Zobrazeny.UhelRotace = 0;
      Zobrazeny.PrevracenoHorizontalne = false;
      Zobrazeny.PrevracenoVertikalne = false;
      if (mi_ignoruj_otaceni_z_exifu->isChecked()) OtocPodleExifu(sirka, vyska);
    } else if (kod == 0 && AplikujUlozenouRotaci()) {
      NastavVystup();
    }
    if (kod == 0 && rbAutomaticky->isChecked()) {
      AutomatickyRoztahni(true);
    } else if (VlaknaVytvorena()) {
      VykresliSPuvodnimHistogramem();
    }
  } catch (const std::bad_alloc&) {
    // An image too large for memory is a load failure like any other.
    Zobrazeny.DataObrazu.Uvolni();
    Zobrazeny.PocetPrvkuObrazu = 0;
    NastavChybuNacteni(1);
  }
  bezi.Uvolni();

  // Step menu of the limit sliders by the class.
  const TBitovaHloubka trida = Zobrazeny.BitovaHloubkaObrazu;
  const std::array<bool, 10> viditelne = ViditelneKroky(trida);
  QAction* const kroky[] = {mi_Krok1,   Mi_krok5,    mi_krok10,    mi_Krok50,     mi_Krok100,
                            mi_krok500, mi_Krok1000, mi_Krok10000, mi_Krok100000, mi_Krok1000000};
  for (size_t i = 0; i < viditelne.size(); ++i) kroky[i]->setVisible(viditelne[i]);
  const double krok = OmezKrokNaTridu(HorniHranice->Krok(), trida);
  if (krok != HorniHranice->Krok()) {
    HorniHranice->NastavKrok(krok);
    SpodniHranice->NastavKrok(krok);
    (trida == bh8 ? mi_Krok50 : mi_Krok1000)->setChecked(true);
  }
  pnl_ukazatel->hide();
  MenuItem10->setEnabled(!InfoTypu(Zobrazeny.TypDatObrazu).Barevny);
  NastavPresypaciHodiny(false);
}

void Tfrm_hlavni::NastavPosuvnikyProNovyTyp(TReprezentaceDat novy) {
  const TPosuvnikyLimitu posuvniky{*HorniHranice, *SpodniHranice, *tl_Limity, rbNepamatovat->isChecked(),
                                   Sdileny().VlastniLimit};
  const TReprezentaceDat predchozi = Zobrazeny.TypDatObrazu;
  if (InfoTypu(novy).Trida == bh8) {
    if (posuvniky.Nepamatovat) {
      SpodniHranice->NastavPozici(0);
      HorniHranice->NastavPozici(255);
      SpodniHranice->NastavMaximum(254);
      HorniHranice->NastavMaximum(255);
    } else {
      ZmenTrackbaryNa8BitRozsah(posuvniky, predchozi);
    }
    tl_Limity->setText(QString::fromStdString(PopisekLimitu(HorniHranice->Maximum())));
  } else if (InfoTypu(novy).Trida == bh16) {
    ZmenTrackbaryNa16BitRozsah(posuvniky, predchozi);
  } else {
    ZmenTrackbaryNa32BitRozsah(posuvniky, predchozi);
  }
  Zobrazeny.TypDatObrazu = novy;
}

void Tfrm_hlavni::VykresliSPuvodnimHistogramem() {
  TSdilenyStav& s = Sdileny();
  // Outside the Bayer mapping the render counts the data histograms just as the histogram pass
  // does, so the original histogram is drawn from its counts instead of a pass of its own.
  const bool bezPruchodu = RenderPocitaJakoPruchod(Obraz(), Ovladani().VybranyVzor);
  if (!s.MamPuvodniHistogram && !bezPruchodu && ZjistiHistogram(*this)) s.MamPuvodniHistogram = true;
  const bool vykresleno = VykresliDataDoBitmapy(*this);
  if (s.MamPuvodniHistogram || !vykresleno) return;
  if (Vystupy().HistogramyDatJakoPruchod) {
    NakresliPuvodniHistogram(Vystupy(), InfoTypu(Zobrazeny.TypDatObrazu).Barevny);
    s.MamPuvodniHistogram = true;
  } else if (ZjistiHistogram(*this)) {
    // The pattern was chosen while the render ran: the pass, and the render again after it.
    s.MamPuvodniHistogram = true;
    VykresliDataDoBitmapy(*this);
  }
}

void Tfrm_hlavni::PrevezmiNactenyObraz(TNactenyObraz& vysledek, TTypOtevrenehoSouboru typ, uint32_t& sirka,
                                       uint32_t& vyska) {
  Zobrazeny.DataObrazu = std::move(vysledek.Data);
  Zobrazeny.PocetPrvkuObrazu = vysledek.PocetPrvku;
  Zobrazeny.BitovaHloubkaObrazu = vysledek.BitovaHloubka();
  sirka = vysledek.Sirka;
  vyska = vysledek.Vyska;
  Zobrazeny.TypOtevrenehoSouboru = typ;
  Sdileny().MamPuvodniHistogram = false;
  AktualizujTextPanelu(2, TextRozliseni(sirka, vyska));
  NastavPosuvnikyProNovyTyp(vysledek.TypDat);
  PopisLimitu();
  ZobrazVPaneluDatovyTypSouboru();
  mi_HromadneMazani->setEnabled(true);
}

void Tfrm_hlavni::ZvysPriblizeniProMalyObraz(uint32_t sirka, uint32_t vyska) {
  PriblizeniProcenta = ZvysPriblizeniProMaly(PriblizeniProcenta, sirka, vyska);
  PopisPriblizeni();
}

void Tfrm_hlavni::PopisPriblizeni() {
  tl_Priblizeni->setText(QStringLiteral("%1 %").arg(PriblizeniProcenta));
}

void Tfrm_hlavni::NastavChybuNacteni(uint8_t kod) {
  UvolniData(true);
  NastavPresypaciHodiny(false);
  AktualizujTextPanelu(2, TextChybyNacteni(kod));
  AktualizujTextPanelu(3, QString());
  AktualizujTextPanelu(5, QString());
  vlParametry->Vyprazdni();
  lbl_Souradnice->move(0, 0);
  lbl_Souradnice->clear();
  lbl_Souradnice->hide();
  for (QLabel* l : {lbl_miR, lbl_miG, lbl_miB}) l->clear();
  pnl_median->hide();
  Sdileny().SouborNelzeNacist = kod;
  pbVystup->update();
  pbSachovnice->update();
  pbNavigace->update();
  pnl_ukazatel->hide();
}

void Tfrm_hlavni::UvolniData(bool iBitmapy) {
  Zobrazeny.DataObrazu.Uvolni();
  Zobrazeny.PocetPrvkuObrazu = 0;
  if (Zobrazeny.SerSoubor) {
    Zobrazeny.SerSoubor->ZavriSerSoubor();
    Zobrazeny.SerSoubor.reset();
  }
  if (iBitmapy) {
    VystupniBitmapa.Nastav(0, 0);
    BitmapaSuperpixelu.Nastav(0, 0);
    BmpHst.Nastav(0, 0);
    BmpHstPuvodni.Nastav(0, 0);
    BmpHst.Pixely.shrink_to_fit();
    BmpHstPuvodni.Pixely.shrink_to_fit();
  }
  pnl_histogram->update();
}
