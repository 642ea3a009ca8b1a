// The main window's geometry: where it lies on the screen and how wide its two side panels are.
//
// At start-up the stored normal geometry is put on the screen at the size the window really
// gets (the stored size raised to the window's minimum), so that the whole window is visible,
// and the window is maximised when it was. The stored place is that of the window without its
// frame; the first time the window is shown in its normal state, its frame (a window manager's
// title bar and borders) is moved wholly onto the screen's available area where it reaches past
// it, so that the window can always be dragged.
//
// The stored widths of the left panel and the information pane are held to the size the window
// is shown at: whenever the splitter's width changes (the first show, a maximise, a resize) they
// are laid out again within the panels' minimum widths, leaving the view its share, until the
// user moves a splitter handle. A width that nothing but this hold has changed is written back
// as it was read, so a start and a close leave the file's widths as they were, whatever size the
// window had meanwhile.
// User-interface thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QSplitter>
#include <QWindow>
#include <array>
#include <cstdint>
#include <optional>

#include "common/nastaveni.h"

class TGeometrieOkna : public QObject {
 public:
  // `rozdeleni` holds the left panel, the view and the information pane, in this order.
  TGeometrieOkna(QWidget* okno, QSplitter* rozdeleni);

  // The stored geometry (okno: shora, zleva, sirka, vyska, maximalizovano) and panel widths
  // (sirkapanelu, sirkainformaci in design pixels, `pomerDPI` screen pixels each).
  void Pouzij(const TNastaveni& n, double pomerDPI);
  // Takes the window's state, its normal geometry and the panel widths as they are now: at
  // shut-down, before the window is restored to its normal state.
  void Zapamatuj();
  // Writes what Zapamatuj took (or, without it, the present state) into the okno keys and the
  // two widths of `n`. A hidden information pane keeps its width as read.
  void Seber(TNastaveni& n, double pomerDPI) const;

 protected:
  bool eventFilter(QObject* cil, QEvent* udalost) override;

 private:
  struct TStav {
    bool Maximalizovano = false;
    QRect Geometrie;
    QList<int> Sirky;                // of the splitter's three parts
    std::array<bool, 3> Drzeno{};    // part i shows what the hold gave it
  };
  // Lays the held widths out for `sirka` pixels of the splitter.
  void Rozloz(int sirka);
  // Moves the window's frame onto the available area of its screen where it reaches past it.
  void RamecekNaObrazovku();
  TStav Stav() const;

  QWidget* okno_;
  QSplitter* rozdeleni_;
  int32_t ulozenyPanel_ = 275;       // sirkapanelu as read
  int32_t ulozeneInformace_ = 270;   // sirkainformaci as read
  int chtenyPanel_ = 275;            // the same in screen pixels
  int chteneInformace_ = 330;
  bool drzet_ = false;               // until the user moves a handle
  bool hlidatRamecek_ = false;       // from Pouzij until the framed window is first shown normal
  QPoint umisteno_;                  // where Pouzij put the window
  QList<int> rozlozeno_;             // the splitter's sizes right after the last hold
  std::optional<TStav> zapamatovano_;
};
