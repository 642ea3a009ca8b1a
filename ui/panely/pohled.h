// The main view: the scroll box `HlavniScrollBox` with the paint box `pbVystup`, which shows the
// display bitmap fitted into the window or at a zoom. It owns its size (fitted or zoomed), the
// zoom button and menu, the fit switch with its menu twin, the cached cut-out and how it is
// rebuilt (1:1, the redraw pools, a stretch, or Lanczos on request), panning by dragging,
// Ctrl+wheel zoom and the coordinate label. The arithmetic is render/geometrie_pohledu's.
//
// The cut-out never holds more than the visible part of the paint box and a margin around it,
// so a zoomed picture of any size costs memory of the window's order. It reads the viewer's
// records, keeps its own (zoom, cut-out, time) in the viewer's TStavPohledu, follows the
// viewer's signals and tells what it does by its own.
// User-interface thread only.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <cstdint>

#include "render/geometrie_pohledu.h"
#include "ui/rizeni/prohlizec.h"

// The view's geometry as the navigation view reads and moves it.
class IGeometriePohledu {
 public:
  virtual ~IGeometriePohledu() = default;
  virtual QSize VelikostPlochy() const = 0;   // the paint box: the fitted or zoomed image
  virtual QSize VelikostKlienta() const = 0;  // the visible client area of the scroll box
  virtual QPoint Posun() const = 0;           // the scroll positions
  virtual void NastavPosun(QPoint posun) = 0; // clamped by the scroll box
};

class TPohled : public QScrollArea, public IGeometriePohledu {
  Q_OBJECT
 public:
  explicit TPohled(TProhlizec& prohlizec, QWidget* rodic = nullptr);

  // The settings this view holds: skalovat, interpolace.
  void PouzijNastaveni(const TNastaveni& n);
  void SeberNastaveni(TNastaveni& n) const;

  // Re-applies the view's size: the image fitted into the window, or at the zoom.
  void cbSkalovaniChange();
  // The zoom menu: the zoom `tag`, raised for a small image, applied.
  void NastavPriblizeni(int16_t tag);
  // A load raises the zoom for a small image (never lowers it) and shows it on the button.
  void ZvysPriblizeniProMalyObraz(uint32_t sirka, uint32_t vyska);
  // Ctrl+wheel; true when the event was taken.
  bool HlavniScrollBoxMouseWheel(bool dolu, Qt::KeyboardModifiers modifikatory);
  // The smooth-resampling requests: a click on the image, the delay timer, the menu (0 off,
  // 1 after a click, 2 delayed).
  void pbVystupClick();
  void CasovacInterpolaceTimer();
  void ZmenaInterpolace(TInterpolace typ);
  void mi_SkalovaniClick();
  void pbVystupResize();
  void HlavniScrollBoxResize();

  // The cut-out must be rebuilt by the next paint (PrepocitatVyrez, Interpolovano cleared).
  void OznacVyrez();
  // The cut-out is stale: asked to be made again, or made from an earlier render.
  bool VyrezZastaral() const { return stav_.PrepocitatVyrez || stav_.VerzeVyrezu != vystupy_.VerzeVystupu; }
  // The cut-out is a smooth resampling of the picture shown now.
  bool Interpolovano() const { return stav_.Interpolovano && stav_.VerzeVyrezu == vystupy_.VerzeVystupu; }
  // A stale cut-out is made now, before the window's paint pass, so that the pass paints the
  // picture and the status bar's redraw time together.
  void PripravVyrez();
  // A step of a display switch or a limit change that is the view's.
  void ProvedKrok(TKrokPrepinace krok);
  void ZastavCasovac() { CasovacInterpolace->stop(); }
  // Restarts the delay timer while fitting in the delayed mode.
  void ZnovuSpustCasovac();
  // No picture: the paint box is 1 x 1 and fills the scroll box, with the default cursor; the
  // coordinate label is emptied, moved to the corner and hidden. Repaints.
  void Vyprazdni();

  // IGeometriePohledu.
  QSize VelikostPlochy() const override;
  QSize VelikostKlienta() const override;
  QPoint Posun() const override;
  void NastavPosun(QPoint posun) override;

  // Black with the failure text in red, 20 points, centred in the visible part of the box.
  void MalujPrazdny(QPainter& p, const QString& text);

  // The zoom button and the fit switch together, for the window's top panel to place.
  QWidget* OvladaniPriblizeni() const { return pnl_Priblizeni; }

  // Controls, by their names in the window's layout (the window places the actions in its
  // menus).
  QWidget* pbVystup;
  QLabel* lbl_Souradnice;
  QTimer* CasovacInterpolace;
  QPushButton* tl_Priblizeni;
  QMenu* kont_priblizeni;
  QCheckBox* cbSkalovani;
  QAction* mi_Skalovani;
  QMenu* MenuItem3;
  QAction* mi_IntVyp;
  QAction* mi_IntKlik;
  QAction* mi_IntAuto;
  QAction* mi_SouradniceVeSnimku;

  // View state (the zoom, the cut-out and the redraw time are the viewer's TStavPohledu).
  bool InterpolovatNyni = false;
  QPoint UlozenaPozicePosuvniku;
  // The part of the paint box in sight (the scroll position and the client size).
  TPravouhelnik Viditelne() const;
  // How the last scaled cut-out was built (for the tests).
  TCestaVyrezu PosledniCestaVyrezu = TCestaVyrezu::Roztazeni;
  uint8_t PosledniFaktorVyrezu = 1;
  bool PosledniVyrezZVykresleni = false;  // the last averaged cut-out was the one the render made

 signals:
  void Prekresleno();            // CasPrekresleni is new (status-bar panel 5)
  void NavigaceViditelna(bool);  // the navigation view is to be shown or hidden
  void Namalovano();             // the picture was painted: the navigation view follows
  void KlikPrehravani();         // a plain click on a SER view starts or pauses playback
  void TlacitkoUvolneno();       // the left button came up over the picture
  void InterpolaceZmenena();     // the smooth-interpolation mode changed (panel 4)

 protected:
  bool eventFilter(QObject* cil, QEvent* udalost) override;

 private:
  friend class TPlochaPohledu;
  void pbVystupPaint(QPainter& p);
  void pbVystupMouseDown(QMouseEvent* e);
  void pbVystupMouseMove(QMouseEvent* e);
  void pbVystupMouseUp(QMouseEvent* e);
  void pbVystupMouseEnter();
  void pbVystupMouseLeave();
  void PopisPriblizeni();
  // A zoom chosen by the menu or the wheel: the fit switch goes off and the size is applied.
  void PouzijPriblizeni(int16_t zoom);
  // The cut-out of the visible part, made anew when stale (at 1:1 always): CasPrekresleni,
  // Prekresleno.
  void ObnovVyrez(TPravouhelnik viditelne);
  // The cut-out is being made from the render's present picture (a new one is not smooth).
  void VyrezPostaven();
  void PostavVyrez(const TBitmapa32& zdroj, TPravouhelnik viditelne);
  void NastavPruzny(bool pruzny);  // the paint box follows the scroll box's size
  void Propoj();
  bool RezimLupy() const { return volby_.RezimZobrazeni == TRezimZobrazeni::Lupa; }
  // The scroll position and the client size go to the viewer's record (the exports read it).
  void ZapisViditelne() { stav_.Viditelne = Viditelne(); }

  TProhlizec& p_;
  TStavPohledu& stav_;
  TRizeniVykresleni& vykresleni_;
  TVystupyVykresleni& vystupy_;
  QWidget* pnl_Priblizeni;
  const TVolbyZobrazeni& volby_;
  const TZobrazenyObraz& obraz_;
  TBitmapa32 docasna_;  // the skipping pool's reduced picture, reused between rebuilds
  bool tazeniObrazu_ = false;
  bool posunuto_ = false;
  bool tazeniLupy_ = false;
  bool vykresluji_ = false;    // the paint runs: the wheel zoom waits
  bool meniVelikost_ = false;  // the size is being applied: paints draw nothing
  bool odpojeno_ = false;
  bool odmitnuto_ = false;  // a paint was refused while the image was in use
  bool pripraveno_ = false;  // PripravVyrez made the cut-out for the coming pass
  TPravouhelnik pripravenoPro_;
  QPoint pocatekTazeni_;
  QPoint bodStisku_;
};
