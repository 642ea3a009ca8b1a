// The top panel `pnl_horni`: the grid switch, the view's zoom button and fit switch, the turn
// button with its menu, the information pane's switch, the three overlay panels that share one
// place (the camera-file mode, the grid's stretch, the slideshow's controls; at most one shown)
// and the settings button. Its controls call the viewer's commands and follow its signals.
// User-interface thread only.
#pragma once

#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

#include "ui/panely/panel_prehravani.h"
#include "ui/rizeni/prohlizec.h"

class THorniPanel : public QWidget {
  Q_OBJECT
 public:
  // `priblizeni` is the view's strip of zoom button and fit switch, placed after the grid
  // switch; `prehravani` is the slideshow's panel, one of the overlays.
  THorniPanel(TProhlizec& prohlizec, QWidget* priblizeni, TPanelPrehravani* prehravani,
              QWidget* rodic = nullptr);

  // The menus the turn button and the settings button open.
  void NastavNabidky(QMenu* rotace, QMenu* nastaveni);

  QPushButton* tl_Nahledy;
  QToolButton* tl_rotace_obrazu;
  QPushButton* tl_Informace;
  QWidget* pnl_ovl_raw;
  QRadioButton* rbSurove;
  QRadioButton* rbNahled;
  QWidget* pnl_ovl_nah;
  QRadioButton* rb_Nahledy_spolecne;
  QRadioButton* rb_Nahledy_individualne;
  TPanelPrehravani* pnl_ovl_prehravani;
  QToolButton* tl_Nastaveni;

 private:
  void Propoj();
  // The overlays for the grid or the single image, and the slideshow mode.
  void ZobrazPrekryvy();

  TProhlizec& p_;
  QMenu* rotace_ = nullptr;
  QMenu* nastaveni_ = nullptr;
};
