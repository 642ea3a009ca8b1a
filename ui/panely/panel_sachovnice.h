// The side pane `pbSachovnice` at the bottom of the information pane: the five-tile view (the
// four corners and the middle of the display bitmap at full resolution), the loupe (a region
// chosen on the main view, magnified twice, with the raw sample value and the image position
// under the pointer), or hidden. The mode and the loupe are the viewer's (its options and its
// TLupa); the pane owns the readout and the menus `kont_zobraz`, `kont_sachovnice` and
// `kont_lupa`, and tells the viewer its size. User-interface thread only.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QWidget>
#include <cstdint>
#include <string>

#include "common/definice.h"
#include "ui/rizeni/prohlizec.h"

class TPanelSachovnice : public QWidget {
  Q_OBJECT
 public:
  explicit TPanelSachovnice(TProhlizec& prohlizec, QWidget* rodic = nullptr);

  // Modes (kont_zobraz), as the viewer's command: the first two show the pane, hiding sets
  // mode 0; the main view repaints.
  void mi_ZobrazSachovniciClick();
  void mi_ZobrazLupuClick();
  void mi_SkryjClick();
  // Opens kont_zobraz directly below `tlacitko` (tl_Sachovnice).
  void tl_SachovniceClick(const QAbstractButton* tlacitko);
  // The mode as stored under "zobrazeni": 0 hides the pane, 1 and 2 as their menu items.
  void PouzijRezim(int32_t rezim);

  void pbSachovnicePaint(QPainter& p);
  // Pixel readout at pane point (x, y), in loupe mode with an image shown.
  void pbSachovniceMouseMove(int32_t x, int32_t y);
  // Appends the last pointed position to the coordinates file, in loupe mode while
  // mi_UlozSouradniceDoSouboru is checked and the position lies in the shown image.
  void pbSachovniceClick();

  std::string HodnotaPodKurzorem;  // drawn by the next paint, then emptied
  QPoint PoziceMysi;
  float SouradniceVSnimku[2] = {0, 0};

  QMenu* kont_zobraz;
  QAction* mi_ZobrazSachovnici;
  QAction* mi_ZobrazLupu;
  QAction* mi_Skryj;
  QMenu* kont_sachovnice;
  QAction* mi_UlozSachovnici;  // the corners export
  QMenu* kont_lupa;
  QAction* mi_UlozSouradniceDoSouboru;  // check item, unchecked at start

 protected:
  void paintEvent(QPaintEvent*) override;
  // The loupe follows the size the pane is given.
  void resizeEvent(QResizeEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void ZobrazRezim(TRezimZobrazeni rezim);
  void NakresliText(QPainter& p, const QString& text);
  void NakresliHodnotu(QPainter& p);
  void Propoj();
  TRezimZobrazeni Rezim() const { return p_.Volby().RezimZobrazeni; }
  // The pane is in sight in the information pane.
  bool Viditelny() const { return p_.Volby().UkazInformace && !isHidden(); }
  // The position last pointed at is forgotten: a click saves nothing until a move.
  void ZapomenPozici();

  TProhlizec& p_;
  bool odpojeno_ = false;
  TBitmapa32 obraz_;               // the pane's picture, reused between paints
  bool souradniceVObraze_ = false;  // the last pointed position lies in the image
  bool stisknuto_ = false;          // the left button went down inside the pane
};
