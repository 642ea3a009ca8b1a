// The status bar `StavovyRadek`: six panels (0 the version, 1 the number of files, 2 the
// resolution or the load-failure text, 3 the data type, 4 the interpolation mode, 5 the load,
// recompute and redraw times), each set through AktualizujTextPanelu, which fits the panel's
// width to its text. A message (a refused move) stands over the panels for a while. It follows
// the viewer's signals. User-interface thread only.
#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <array>
#include <cstdint>

#include "common/definice.h"

class TProhlizec;

class TStavovyRadek : public QStatusBar {
  Q_OBJECT
 public:
  explicit TStavovyRadek(TProhlizec& prohlizec, QWidget* rodic = nullptr);

  // Sets a panel's text and fits its width: text advance + round-half-even(50 x PomerDPI).
  void AktualizujTextPanelu(uint8_t panel, const QString& text);
  // Sets a panel's text without refitting its width.
  void NastavTextPanelu(uint8_t panel, const QString& text);
  QString TextPanelu(uint8_t panel) const;
  // Panel 5 from the last load, recompute and redraw times in milliseconds. For the frames of
  // a video (`video`) the panel is written at most once per IntervalCasuMs: times that come
  // sooner are written, the latest of them, when the interval is over.
  void AktualizujCasoveInformace(double casNacteni, double casPrepoctu, double casPrekresleni,
                                 bool video = false);
  static constexpr int IntervalCasuMs = 200;
  // Panel 1: "Number of files: n".
  void ZobrazPocetSouboru(size_t souboru);
  // How long a message over the panels stays (a refused move).
  static constexpr int TrvaniZpravyMs = 5000;
  // Panel 3 from a data kind.
  void ZobrazVPaneluDatovyTypSouboru(TReprezentaceDat typ);

  // "8 bit celočíselný" and the like for a data kind: its bits per sample, "RGB" for a colour
  // kind that is no camera decode, and whether its samples are integers or floats ("" for an
  // unknown kind).
  static QString TextDatovehoTypu(int32_t typDat);
  // Panel 2 of a shown image: "Rozlišení W × H (x.x Mpix)".
  static QString TextRozliseni(uint32_t sirka, uint32_t vyska);
  // Panel 5 from the viewer's three times; panel 4 from its interpolation mode.
  void AktualizujCasy();
  void AktualizujTextInterpolace();

  std::array<QLabel*, 6> PaneleStavu;

 private:
  void VypisCasy();
  void Propoj();
  // Panels 2 and 3 of the shown image: its resolution and data kind, or its failure text.
  void PopisObrazu();

  TProhlizec& p_;

  std::array<double, 3> casy_{};
  QElapsedTimer odVypisuCasu_;  // since panel 5 was last written with times
  QTimer odlozeneCasy_;         // writes the times held back
};
