// The information pane `pnl_Informace` at the right of the view, top to bottom: the navigation
// view, the median panel, the header table, the bar with the sort-order button and the side
// pane's button, and the side pane. It is shown while the viewer's option says so and keeps the
// side pane square, at most half the window's height, even-sided and no wider than the image at
// the loupe's magnification. User-interface thread only.
#pragma once

#include <QPushButton>
#include <QWidget>

#include "common/nastaveni.h"
#include "ui/panely/navigace.h"
#include "ui/panely/panel_medianu.h"
#include "ui/panely/panel_sachovnice.h"
#include "ui/panely/tabulka_parametru.h"
#include "ui/rizeni/prohlizec.h"

class TPanelInformaci : public QWidget {
  Q_OBJECT
 public:
  // `pohled` is the main view the navigation view follows and moves.
  TPanelInformaci(TProhlizec& prohlizec, IGeometriePohledu& pohled, QWidget* rodic = nullptr);

  // While the side pane is shown: its size, and the pane's width in the splitter it lies in.
  void pnl_InformaceResize();
  // The navigation view shown or hidden as the view's size asks; repainted while in sight.
  void ZobrazNavigaci(bool zobrazit) { pbNavigace->setVisible(zobrazit); }
  // The setting this panel holds: the side pane's mode ("zobrazeni").
  void PouzijNastaveni(const TNastaveni& n) { pbSachovnice->PouzijRezim(static_cast<int32_t>(n.Zobrazeni)); }
  void PrekresliNavigaci() {
    if (!isHidden() && !pbNavigace->isHidden()) pbNavigace->update();
  }

  TNavigace* pbNavigace;
  TPanelMedianu* pnl_median;
  TTabulkaParametru* vlParametry;
  QWidget* pnl_Sachovnice;
  QPushButton* tl_VlastniRazeni;
  QPushButton* tl_Sachovnice;
  TPanelSachovnice* pbSachovnice;

 signals:
  void Prepnuto();         // shown or hidden: the view fits again
  void VlastniRazeni();    // the sort-order window is asked for
  void EditorHlavicky();   // the header editor is asked for (a double click on the table)

 protected:
  bool eventFilter(QObject* cil, QEvent* udalost) override;

 private:
  TProhlizec& p_;
};
