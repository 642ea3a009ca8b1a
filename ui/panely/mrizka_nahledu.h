// The thumbnail grid `PanelNahledu`: the thumbnail of every listed file in rows, with its own
// vertical scroll bar `ScrollBar1`; only the cells inside the visible band are painted. It
// keeps the hover colour, the selection of thumbnails in step with the file list (click, Ctrl
// and Shift), loads a clicked file and sizes the thumbnails with Ctrl+wheel; the runs that fill
// it are the viewer's. User-interface thread only.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "common/definice.h"
#include "render/geometrie_mrizky.h"
#include "render/vlakna_nahledy.h"
#include "ui/rizeni/okno_mrizky.h"

class QScrollBar;

class TMrizkaNahledu : public QWidget {
  Q_OBJECT
 public:
  explicit TMrizkaNahledu(IOknoMrizky& okno, QWidget* rodic = nullptr);

  QScrollBar* ScrollBar1 = nullptr;
  QImage DocasneHodiny;  // drawn for a thumbnail that is not ready
  QImage Chybny;         // drawn for a file that cannot be read
  // Set at shut-down: the grid paints and reacts no more.
  bool Odpojeno = false;

  // Lays the thumbnails out by the width and RozmerNahledu, writing each record's Horni and
  // HorniKopie, and shows the scroll bar when the rows are taller than the grid.
  void RozmistiNahledy();
  // Places the thumbnails by the scroll bar's position.
  void ScrollBar1Change();
  // A thumbnail became ready: its cell repaints.
  void PrekresliNahled(size_t pozice);
  // The grid repaints the list's selection and scrolls to the thumbnail of the file loaded.
  void UkazZobrazeny();

  // The handlers of the thumbnails, by list position.
  void NahledMouseUp(int b, Qt::KeyboardModifiers shift);
  void NahledDvojklik(int b);
  void NahledMysDovnitr(int b);
  void NahledMysVen(int b);
  // Ctrl: the thumbnail size in steps of 25 between 150 and 400; otherwise scrolls.
  void PanelNahleduMouseWheel(Qt::KeyboardModifiers shift, int delta);
  void PanelNahleduResize();

  // The list position whose thumbnail lies under a point of the grid (-1 none), and the
  // thumbnail's rectangle in the grid at the current scroll position.
  int NahledNaMiste(QPoint bod) const;
  QRect ObdelnikNahledu(size_t pozice) const;
  const TRozlozeniMrizky& Rozlozeni() const { return rozlozeni_; }
  // The layout for the current size and number of files, as RozmistiNahledy lays it out (the
  // columns leave room for the scroll bar when the rows need it).
  TRozlozeniMrizky SpocitejRozlozeni() const;
  int Zvyrazneny() const { return zvyrazneny_; }
  // Thumbnails painted by the last paint (the visible band).
  int PocetVykreslenych() const { return vykresleno_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void NahledVykresli(QPainter& p, const TStrukturaSouboru& z, QPoint roh);
  // Makes the drawn pictures that the cells' ready thumbnails lack.
  void PripravKresby(size_t pocet, const std::function<TStrukturaSouboru*(size_t)>& zaznam);
  int32_t Posun() const;
  // The hover colour moves to the thumbnail now under the pointer.
  void ZvyrazniPodUkazatelem();
  // Hover leaves the thumbnail it was on and enters b (-1 none).
  void Zvyrazni(int b);

  IOknoMrizky& okno_;
  TRozlozeniMrizky rozlozeni_;
  int zvyrazneny_ = -1;
  int vykresleno_ = 0;
  // A thumbnail's picture as it is drawn into its cell, made for one size and one drawing of
  // the thumbnail (VerzeNahledu), so that a scrolled grid only copies pictures.
  struct TKresba {
    QImage Obraz;
    int32_t Rozmer = 0;
    uint64_t Verze = 0;
    uint64_t Pouzito = 0;  // the paint that last showed it
  };
  std::unordered_map<const TStrukturaSouboru*, TKresba> kresby_;
  uint64_t malovani_ = 0;
};
