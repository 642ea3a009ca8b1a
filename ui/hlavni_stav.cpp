// The status bar `StavovyRadek`: six panels, each set through AktualizujTextPanelu.
#include <QFontMetrics>
#include <cmath>

#include "common/jazyk.h"
#include "ui/hlavni.h"

namespace {
// Converts a UTF-8 std::string from the language texts into a QString.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Holds the six panels side by side at their own widths. It asks for no width of its own, so
// long panel texts are cut at the window's edge instead of widening the window.
class TRadaPanelu : public QWidget {
 public:
  using QWidget::QWidget;
  QSize sizeHint() const override { return {0, minimumHeight()}; }
  QSize minimumSizeHint() const override { return sizeHint(); }
  // Lays the child labels out left to right at their current widths, 2 pixels apart and at the
  // row's full height: widths 100 and 150 put the second label at x 102 and a third at x 254.
  void Rozmisti() {
    int x = 0;
    for (QObject* o : children()) {
      if (auto* w = qobject_cast<QWidget*>(o)) {
        w->setGeometry(x, 0, w->width(), height());
        x += w->width() + 2;
      }
    }
  }

 protected:
  // Every resize lays the panels out again, so their height follows the status bar.
  void resizeEvent(QResizeEvent*) override { Rozmisti(); }
};
}  // namespace

// The row is added with stretch 1 so it takes the status bar's width; the panels start at the
// Sirky widths until AktualizujTextPanelu fits them to their text.
void Tfrm_hlavni::VytvorStavovyRadek() {
  StavovyRadek = new QStatusBar(this);
  StavovyRadek->setObjectName("StavovyRadek");
  StavovyRadek->setSizeGripEnabled(false);
  setStatusBar(StavovyRadek);
  auto* rada = new TRadaPanelu(StavovyRadek);
  StavovyRadek->addWidget(rada, 1);
  // One width per panel, indexed like PaneleStavu, so it needs at least PaneleStavu.size()
  // entries.
  static constexpr int Sirky[] = {100, 150, 250, 200, 200, 200};
  for (size_t i = 0; i < PaneleStavu.size(); ++i) {
    auto* l = new QLabel(rada);
    l->setObjectName(QStringLiteral("StavovyRadek_%1").arg(i));
    l->setFixedWidth(Sirky[i]);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setIndent(3);
    // Only panel 5, the one AktualizujCasoveInformace fills with timings, is right-aligned.
    l->setAlignment(Qt::AlignVCenter | (i == 5 ? Qt::AlignRight : Qt::AlignLeft));
    PaneleStavu[i] = l;
  }
  // The row takes the height a label asks for, because TRadaPanelu's size hint reports only
  // minimumHeight.
  rada->setMinimumHeight(PaneleStavu[0]->sizeHint().height());
  rada->Rozmisti();
}

// A panel outside the bar is ignored. The label is fitted to its text plus a margin of 50 pixels
// scaled by PomerDPI, then the row is laid out again: PomerDPI 1.25 gives 62.5, which rounds to a
// margin of 62.
void Tfrm_hlavni::AktualizujTextPanelu(uint8_t panel, const QString& text) {
  if (panel >= PaneleStavu.size()) return;
  QLabel* l = PaneleStavu[panel];
  l->setText(text);
  // std::nearbyint rounds halves to even in the default rounding mode.
  const int pridavek = static_cast<int>(std::nearbyint(50.0 * Sdileny().PomerDPI));
  l->setFixedWidth(QFontMetrics(l->font()).horizontalAdvance(text) + pridavek);
  static_cast<TRadaPanelu*>(l->parentWidget())->Rozmisti();
}

// Unlike AktualizujTextPanelu this keeps the label's width, so a longer text is cut.
void Tfrm_hlavni::NastavTextPanelu(uint8_t panel, const QString& text) {
  if (panel < PaneleStavu.size()) PaneleStavu[panel]->setText(text);
}

// A panel outside the bar gives an empty string.
QString Tfrm_hlavni::TextPanelu(uint8_t panel) const {
  return panel < PaneleStavu.size() ? PaneleStavu[panel]->text() : QString();
}

// Each time is shown with two decimals: 3.5 becomes "3.50".
void Tfrm_hlavni::AktualizujCasoveInformace() {
  auto ms = [](double v) { return QString::number(v, 'f', 2); };
  AktualizujTextPanelu(
      5, QStringLiteral("%1: %2 ms  %3: %4 ms  %5: %6 ms")
             .arg(Q(STR_NACTENI), ms(Zobrazeny.CasNacteni), Q(STR_PREPOCET), ms(vystupy_.CasPrepoctu),
                  Q(STR_PREKRESLENI), ms(Zobrazeny.CasPrekresleni)));
}

// A kind PlatnyTyp rejects gives an empty string; otherwise the depth text is followed by the word
// for floating point or integer: kind 10 gives "32 bit " plus STR_DESETINNY.
QString Tfrm_hlavni::TextDatovehoTypu(int32_t typDat) {
  // Per kind: depth and colour, and whether the samples are floating point. The camera kinds
  // 16 and 17 read without "RGB".
  struct TText {
    const char* Hloubka;
    bool Plovouci;
  };
  // Indexed by the data kind, so the order has to follow the kinds' numbering.
  static constexpr TText Texty[PocetTypuDat] = {
      {"8 bit ", false},      {"8 bit RGB ", false},  {"8 bit ", false},      {"16 bit ", false},
      {"16 bit RGB ", false}, {"16 bit ", false},     {"16 bit RGB ", false}, {"32 bit ", false},
      {"32 bit ", false},     {"32 bit RGB ", false}, {"32 bit ", true},      {"32 bit RGB ", true},
      {"64 bit ", false},     {"64 bit ", false},     {"64 bit ", true},      {"80 bit ", true},
      {"16 bit ", false},     {"8 bit ", false}};
  if (!PlatnyTyp(typDat)) return QString();
  const TText& t = Texty[typDat];
  return QString::fromLatin1(t.Hloubka) + Q(t.Plovouci ? STR_DESETINNY : STR_CELOCISELNY);
}

void Tfrm_hlavni::ZobrazVPaneluDatovyTypSouboru() {
  AktualizujTextPanelu(3, TextDatovehoTypu(Zobrazeny.TypDatObrazu));
}

// Codes 1 to 4 map to the load-failure texts; any other code, 0 included, gives an empty string.
QString Tfrm_hlavni::TextChybyNacteni(uint8_t kod) {
  switch (kod) {
    case 1:
      return Q(STR_CHYBA_SOUBORU);
    case 2:
      return Q(STR_CHYBI_LIBRAW);
    case 3:
      return Q(STR_NELZE_PRECIST);
    case 4:
      return Q(STR_SOUBOR_OBSAHUJE_ROZSIRENA_DATA);
    default:
      return QString();
  }
}
