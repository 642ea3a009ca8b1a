// The side pane `pbSachovnice` at the bottom of the information pane: the five-tile view (the
// four corners and the middle of the display bitmap at full resolution), the loupe (a region
// chosen on the main view, magnified twice, with the raw sample value and the image position
// under the pointer), or hidden. It owns the mode, the loupe's rectangles, the readout and the
// menus `kont_zobraz`, `kont_sachovnice` and `kont_lupa`; what it needs of the shown image it
// asks of an ISachovniceHostitel. User-interface thread only.
#pragma once

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QWidget>
#include <cstdint>
#include <string>

#include "common/definice.h"
#include "common/rozhrani.h"
#include "render/geometrie_pohledu.h"
#include "render/hodnota_pixelu.h"

// What the side pane needs of the main window.
class ISachovniceHostitel {
 public:
  virtual ~ISachovniceHostitel() = default;
  // The full-resolution display bitmap `VystupniBitmapa` (also in the superpixel view).
  virtual const TBitmapa32& VystupniBitmapa() const = 0;
  // The shown image's samples; TypDat TypBezHodnoty when there is nothing to read. Not asked
  // while VzorkyNelzeCist.
  virtual TVzorkyObrazu VzorkyObrazu() const = 0;
  // `SouborNelzeNacist`: the failure code of the shown file, 0 when none.
  virtual uint8_t SouborNelzeNacist() const = 0;
  // The samples may not be read now: a load runs (`NacitamSoubor`: the previous buffer may be
  // released already) or a turn rewrites them.
  virtual bool VzorkyNelzeCist() const = 0;
  // A render writes the display bitmap now: it is not to be read (nor painted from).
  virtual bool BitmapaSePrekresluje() const = 0;
  // The view's zoom, superpixel switch and shown bitmap size (the pane fills in its own size).
  virtual TGeometrieLupy GeometrieLupy() const = 0;
  // The shown file's name as the file list shows it.
  virtual std::string JmenoZobrazenehoSouboru() const = 0;
  // The main view is to repaint (the loupe rectangle moved or the mode changed).
  virtual void PrekresliPohled() = 0;
  // The message box for the coordinates file's errors (none: not shown).
  virtual IMessageBox* OknoProZpravy() = 0;
};

class TPanelSachovnice : public QWidget {
  Q_OBJECT
 public:
  explicit TPanelSachovnice(QWidget* rodic = nullptr);

  // The host; none detaches the pane (shut-down): it then paints and reacts no more.
  void NastavHostitele(ISachovniceHostitel* hostitel) { hostitel_ = hostitel; }

  // Modes (kont_zobraz). The first two show the pane and repaint it and the main view; hiding
  // sets mode 0.
  void mi_ZobrazSachovniciClick();
  void mi_ZobrazLupuClick();
  void mi_SkryjClick();
  // Opens kont_zobraz directly below `tlacitko` (tl_Sachovnice).
  void tl_SachovniceClick(QWidget* tlacitko);
  // The mode as stored under "zobrazeni": 0 hides the pane, 1 and 2 run their menu handler.
  void PouzijRezim(int32_t rezim);

  // The loupe around the view point (x, y) of the main view; repaints the view and the pane.
  // Nothing while the program closes or at zoom 0.
  void SpocitejObdelnikLupy(int32_t x, int32_t y);
  // The same around the stored centre (a new zoom, superpixel switch or pane size).
  void PrepocitejLupu() { SpocitejObdelnikLupy(Lupa.StredLupy.x, Lupa.StredLupy.y); }
  // Pulls the loupe's source back into a new display bitmap of sirka x vyska (a new image, a
  // turn). The position last pointed at is forgotten: a click saves nothing until a move.
  void PrekontrolujPoziciLupy(int32_t sirka, int32_t vyska);
  // A failed load: both rectangles back to (0, 0, 100, 100), the last position forgotten.
  void ResetujLupu();
  // The loupe rectangle over the main view's picture (red, 2 pixels, no fill), in loupe mode.
  void NakresliObdelnikLupy(QPainter& p) const;

  void pbSachovnicePaint(QPainter& p);
  // Pixel readout at pane point (x, y), in loupe mode with an image shown.
  void pbSachovniceMouseMove(int32_t x, int32_t y);
  // Appends the last pointed position to the coordinates file, in loupe mode while
  // mi_UlozSouradniceDoSouboru is checked and the position lies in the shown image.
  void pbSachovniceClick();

  // The five-tile picture at the pane's current size (the corners export), a copy.
  QImage ObrazSachovnice() const;

  int32_t RezimZobrazeni = 0;  // 0 hidden, 1 five tiles, 2 loupe
  TLupa Lupa;
  std::string HodnotaPodKurzorem;  // drawn by the next paint, then emptied
  QPoint PoziceMysi;
  float SouradniceVSnimku[2] = {0, 0};

  QMenu* kont_zobraz;
  QAction* mi_ZobrazSachovnici;
  QAction* mi_ZobrazLupu;
  QAction* mi_Skryj;
  QMenu* kont_sachovnice;
  QAction* mi_UlozSachovnici;  // the corners export; its owner connects it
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
  void ZobrazRezim(int32_t rezim);
  void NakresliText(QPainter& p, const QString& text);
  void NakresliHodnotu(QPainter& p);

  ISachovniceHostitel* hostitel_ = nullptr;
  TBitmapa32 obraz_;               // the pane's picture, reused between paints
  bool souradniceVObraze_ = false;  // the last pointed position lies in the image
  bool stisknuto_ = false;          // the left button went down inside the pane
};
