/*
 * Builds the status bar's six fixed-order panels in a row that lays them out itself, and keeps
 * them in step with the viewer's signals. Each text goes through AktualizujTextPanelu, which
 * refits the panel's width and moves every later panel along. Panel 5's times are written at once,
 * except for video frames. For those, VypisCasy runs at most once per IntervalCasuMs through a
 * single-shot timer that writes the latest held times. Any other text written to panel 5 cancels
 * that pending write.
 */
#include "ui/panely/stavovy_radek.h"

#include <QFontMetrics>
#include <cmath>

#include "common/jazyk.h"
#include "ui/rizeni/prohlizec.h"

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Holds the six panels side by side at their own widths. It asks for no width of its own, so
// long panel texts are cut at the window's edge instead of widening the window.
class TRadaPanelu : public QWidget {
 public:
  using QWidget::QWidget;
  // A zero width hint lets the status bar shrink below the panels' total width.
  QSize sizeHint() const override { return {0, minimumHeight()}; }
  QSize minimumSizeHint() const override { return sizeHint(); }
  // Lays the children out in creation order with a 2 px gap. With widths 100 and 150 they sit at x
  // 0 and 102, and the next one at 254.
  void Rozmisti() {
    int x = 0;
    for (QObject* o : children()) {
      if (auto* w = qobject_cast<QWidget*>(o)) {
        // Each panel keeps its own width and takes the row's height.
        w->setGeometry(x, 0, w->width(), height());
        x += w->width() + 2;
      }
    }
  }

 protected:
  void resizeEvent(QResizeEvent*) override { Rozmisti(); }
};
}  // namespace

TStavovyRadek::TStavovyRadek(TProhlizec& prohlizec, QWidget* rodic) : QStatusBar(rodic), p_(prohlizec) {
  setObjectName("StavovyRadek");
  setSizeGripEnabled(false);
  auto* rada = new TRadaPanelu(this);
  addWidget(rada, 1);
  // Starting widths only: the first text set through AktualizujTextPanelu replaces them.
  static constexpr int Sirky[] = {100, 150, 250, 200, 200, 200};
  for (size_t i = 0; i < PaneleStavu.size(); ++i) {
    auto* l = new QLabel(rada);
    l->setObjectName(QStringLiteral("StavovyRadek_%1").arg(i));
    l->setFixedWidth(Sirky[i]);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setIndent(3);
    // Panel 5, the times, is right-aligned.
    l->setAlignment(Qt::AlignVCenter | (i == 5 ? Qt::AlignRight : Qt::AlignLeft));
    PaneleStavu[i] = l;
  }
  // The row asks for a label's height, since its own hint gives none.
  rada->setMinimumHeight(PaneleStavu[0]->sizeHint().height());
  rada->Rozmisti();
  odlozeneCasy_.setSingleShot(true);
  connect(&odlozeneCasy_, &QTimer::timeout, this, &TStavovyRadek::VypisCasy);
  Propoj();
}

void TStavovyRadek::Propoj() {
  TProhlizec& p = p_;
  connect(&p, &TProhlizec::NovyObraz, this, [this] {
    const TZobrazenyObraz& o = p_.Obraz();
    AktualizujTextPanelu(2, TextRozliseni(o.SirkaObrazu, o.VyskaObrazu));
    ZobrazVPaneluDatovyTypSouboru(o.TypDatObrazu);
  });
  connect(&p, &TProhlizec::ObrazNelzeNacist, this, [this](TStavNacteni stav) {
    AktualizujTextPanelu(2, TProhlizec::TextChybyNacteni(stav));
    AktualizujTextPanelu(3, QString());
    AktualizujTextPanelu(5, QString());
  });
  connect(&p, &TProhlizec::SeznamPrazdny, this, [this] {
    // An empty list clears resolution, data type and times, but not the file count.
    for (uint8_t panel : {2, 3, 5}) AktualizujTextPanelu(panel, QString());
  });
  connect(&p, &TProhlizec::PocetSouboruZmenen, this, &TStavovyRadek::ZobrazPocetSouboru);
  connect(&p, &TProhlizec::NicNepresunuto, this,
          [this] { showMessage(Q(STR_NIC_NEPRESUNUTO), TrvaniZpravyMs); });
  connect(&p.Vykresleni(), &TRizeniVykresleni::CasyZmeneny, this, &TStavovyRadek::AktualizujCasy);
  connect(&p, &TProhlizec::ChybaVykresleni, this, [this](const QString& duvod) {
    AktualizujTextPanelu(5, Q(STR_CHYBA) + ": " + duvod);
  });
  connect(&p, &TProhlizec::JazykZmenen, this, &TStavovyRadek::PopisObrazu);
}

void TStavovyRadek::PopisObrazu() {
  const TZobrazenyObraz& o = p_.Obraz();
  // With no file open the panels keep what they show.
  if (o.TypOtevrenehoSouboru == tosZadny) return;
  const uint8_t kod = o.SouborNelzeNacist();
  // A failure code from 1 to 4 shows the failure text in place of the resolution and data type.
  if (kod >= 1 && kod <= 4) {
    AktualizujTextPanelu(2, TProhlizec::TextChybyNacteni(o.Stav));
    return;
  }
  ZobrazVPaneluDatovyTypSouboru(o.TypDatObrazu);
  AktualizujTextPanelu(2, TextRozliseni(o.SirkaObrazu, o.VyskaObrazu));
  AktualizujCasy();
}

void TStavovyRadek::AktualizujCasy() {
  // A loaded SER file marks the times as video, so they are throttled.
  AktualizujCasoveInformace(p_.Obraz().CasNacteni, p_.Vystupy().CasPrepoctu, p_.Pohled().CasPrekresleni,
                            p_.Obraz().SerSoubor != nullptr);
}

void TStavovyRadek::AktualizujTextInterpolace() {
  const TInterpolace i = p_.Volby().Interpolace;
  const std::string& druh = i == TInterpolace::Vypnuto      ? STR_INTERP_VYPNUTO
                            : i == TInterpolace::PoKliknuti ? STR_INTERP_NAKLIKNUTI
                                                             : STR_INTERP_AUTOMATIKA;
  AktualizujTextPanelu(4, Q(STR_INTERPOLACE + druh));
}

void TStavovyRadek::AktualizujTextPanelu(uint8_t panel, const QString& text) {
  if (panel >= PaneleStavu.size()) return;
  if (panel == 5) odlozeneCasy_.stop();  // what is written now wins over times held back
  QLabel* l = PaneleStavu[panel];
  l->setText(text);
  // std::nearbyint rounds halves to even in the default rounding mode.
  const int pridavek = static_cast<int>(std::nearbyint(50.0 * Sdileny().PomerDPI));
  l->setFixedWidth(QFontMetrics(l->font()).horizontalAdvance(text) + pridavek);
  // A width change shifts every later panel, so the row is laid out again.
  static_cast<TRadaPanelu*>(l->parentWidget())->Rozmisti();
}

void TStavovyRadek::NastavTextPanelu(uint8_t panel, const QString& text) {
  if (panel == 5) odlozeneCasy_.stop();
  // Out-of-range panels are ignored, and the width stays as it was.
  if (panel < PaneleStavu.size()) PaneleStavu[panel]->setText(text);
}

QString TStavovyRadek::TextPanelu(uint8_t panel) const {
  return panel < PaneleStavu.size() ? PaneleStavu[panel]->text() : QString();
}

void TStavovyRadek::AktualizujCasoveInformace(double casNacteni, double casPrepoctu, double casPrekresleni,
                                              bool video) {
  // Stored first, so a held-back write shows the latest times.
  casy_ = {casNacteni, casPrepoctu, casPrekresleni};
  if (video && odVypisuCasu_.isValid()) {
    const qint64 uplynulo = odVypisuCasu_.elapsed();
    if (uplynulo < IntervalCasuMs) {
      // For example, 50 ms after the last write the timer is set to 150 ms. A running timer is
      // left alone, so it fires on its first schedule with whatever times are newest.
      if (!odlozeneCasy_.isActive()) odlozeneCasy_.start(int(IntervalCasuMs - uplynulo));
      return;
    }
  }
  VypisCasy();
}

void TStavovyRadek::VypisCasy() {
  auto ms = [](double v) { return QString::number(v, 'f', 2); };
  AktualizujTextPanelu(5, QStringLiteral("%1: %2 ms  %3: %4 ms  %5: %6 ms")
                              .arg(Q(STR_NACTENI), ms(casy_[0]), Q(STR_PREPOCET), ms(casy_[1]),
                                   Q(STR_PREKRESLENI), ms(casy_[2])));
  // Restarts the interval from this write.
  odVypisuCasu_.start();
}

QString TStavovyRadek::TextDatovehoTypu(int32_t typDat) {
  if (!PlatnyTyp(typDat)) return QString();
  const TInfoTypu& t = InfoTypu(static_cast<TReprezentaceDat>(typDat));
  // For example, a 2-byte sample gives "16 bit".
  const int bitu = t.BajtuNaVzorek * 8;
  return QStringLiteral("%1 bit %2").arg(bitu).arg(t.Barevny && !t.Kamera ? QStringLiteral("RGB ") : QString()) +
         Q(t.Plovouci ? STR_DESETINNY : STR_CELOCISELNY);
}

void TStavovyRadek::ZobrazPocetSouboru(size_t souboru) {
  AktualizujTextPanelu(1, QString::fromStdString(TextPoctuSouboru(souboru)));
}

void TStavovyRadek::ZobrazVPaneluDatovyTypSouboru(TReprezentaceDat typ) {
  AktualizujTextPanelu(3, TextDatovehoTypu(typ));
}

QString TStavovyRadek::TextRozliseni(uint32_t sirka, uint32_t vyska) {
  // Multiplied in 64 bits, so 70000 × 70000 does not overflow. A 6000 × 4000 image reads "24.0
  // Mpix".
  const uint64_t pixelu = static_cast<uint64_t>(sirka) * vyska;
  return QStringLiteral("%1 %2 × %3 (%4 Mpix)")
      .arg(Q(STR_ROZLISENI))
      .arg(sirka)
      .arg(vyska)
      .arg(QString::number(static_cast<double>(pixelu) * 0.000001, 'f', 1));
}
