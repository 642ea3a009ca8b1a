// The SER branch of the load: the reader stays open while the file is shown, frame 0 is read
// into a buffer of one frame and the player's bar takes the place of the slideshow controls.
#include <QIcon>
#include <QSignalBlocker>

#include "common/jazyk.h"
#include "render/rotace.h"
#include "ui/hlavni.h"
#include "ui/rozsahy_posuvniku.h"

namespace {

// Header keys in the language in force; null (the reader's English keys) before the first switch.
const char* TextHlavickySer(int cislo) {
  const std::string_view t = Preklad(cislo);
  return t.empty() ? nullptr : t.data();  // the texts are literals, so they end with a zero byte
}

}  // namespace

uint8_t Tfrm_hlavni::NactiSerSoubor(const std::string& cesta, uint32_t& sirka, uint32_t& vyska) {
  TSdilenyStav& s = Sdileny();
  // Neither the header editor nor the bulk deletion works on a SER file, loaded or not.
  auto Konec = [this](uint8_t kod) {
    mi_Editor->setEnabled(false);
    mi_HromadneMazani->setEnabled(false);
    return kod;
  };
  if (mi_RezimPrehravani->isChecked()) OpustRezimPrehravani();

  Zobrazeny.SerSoubor = std::make_unique<TSERsoubor>();
  TSERsoubor& ser = *Zobrazeny.SerSoubor;
  Zobrazeny.PocetSnimkuSer = ser.OtevriSerSoubor(cesta, vlParametry);
  sirka = ser.Sirka();
  vyska = ser.Vyska();
  const TReprezentaceDat novy = ser.TypDat();
  if (Zobrazeny.PocetSnimkuSer == 0) return Konec(1);
  TRozmerSnimkuSer rozmer;
  if (!ser.RozmerSnimku(rozmer)) return Konec(1);
  const uint64_t pixelu = rozmer.Pixelu;

  Zobrazeny.PocetPrvkuObrazu = pixelu;
  Zobrazeny.TypOtevrenehoSouboru = tosSer;
  s.MamPuvodniHistogram = false;
  Zobrazeny.BitovaHloubkaObrazu = InfoTypu(novy).Trida;
  NastavPosuvnikyProNovyTyp(novy);
  ZobrazVPaneluDatovyTypSouboru();
  NastavLimitHistogramu(10);  // the limit menu's "Maximum"
  PopisLimitu();
  AktualizujTextPanelu(2, TextRozliseni(sirka, vyska));

  Zobrazeny.AktualniSnimekSer = 1;
  Zobrazeny.DataObrazu = TDataBlok::Alokuj(static_cast<size_t>(rozmer.Bajtu));
  if (Zobrazeny.DataObrazu.Prazdny()) return Konec(1);
  {
    const QSignalBlocker ticho(tb_ser_ukazatel);
    tb_ser_ukazatel->NastavMaximum(static_cast<double>(Zobrazeny.PocetSnimkuSer));
    tb_ser_ukazatel->NastavPozici(1);
  }
  if (!NactiSnimekSer(0)) return Konec(1);
  lbl_ser_cislo_snimku->setText(
      QStringLiteral("%1/%2").arg(Zobrazeny.AktualniSnimekSer).arg(Zobrazeny.PocetSnimkuSer));
  if (!s.ZobrazNahledy) {
    pnl_ser_prehravani->show();
    pnl_ser_fps->hide();
    mi_RezimPrehravani->setEnabled(false);
    pnl_ovl_prehravani->setEnabled(false);
    pnl_ovl_raw->setEnabled(false);
  }
  return Konec(0);
}

bool Tfrm_hlavni::NactiSnimekSer(uint64_t index) {
  TDataBlok& data = Zobrazeny.DataObrazu;
  if (!Zobrazeny.SerSoubor || data.Prazdny()) return false;
  return Zobrazeny.SerSoubor->NactiSerSnimek(index, data.Data(), data.Velikost());
}

void Tfrm_hlavni::OpustRezimPrehravani() {
  TSdilenyStav& s = Sdileny();
  if (s.PrehravaniPrehravam) {
    // A running slideshow stops first.
    s.PrehravaniPrehravam = false;
    CasovacPrehravani->stop();
    tl_pre_spust_zastav->setIcon(QIcon(QStringLiteral(":/glyfy/PRE_SPUST.png")));
    for (QWidget* w : std::initializer_list<QWidget*>{pnl_ovladani, cbGammaKorekce, fseGamma, tl_median,
                                                      tl_Otevri, SeznamSouboru})
      w->setEnabled(true);
  }
  mi_RezimPrehravani->setChecked(false);
  pnl_ovl_prehravani->hide();
  pnl_ovl_raw->show();
}

void Tfrm_hlavni::PripojNacteniSerRaw() {
  NastavTextyHlavickySer(&TextHlavickySer);
  // The radio pair raises one toggle per button; the one that became checked switches.
  for (QRadioButton* b : {rbNahled, rbSurove})
    connect(b, &QRadioButton::toggled, this, [this](bool zapnuto) {
      if (zapnuto) ZmenTypRawDat();
    });
}
