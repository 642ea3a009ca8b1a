// The folder and its file list: the open button, the reload button, the order (by name or by
// time, ascending or descending) and the list box `SeznamSouboru`, a view of the viewer's
// file-list model and its selection. Its buttons and the user's selections call the viewer's
// commands (folder reads, sorting and loads are the viewer's). User-interface thread only.
#pragma once

#include <QFileDialog>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <string>

#include "common/nastaveni.h"
#include "ui/rizeni/prohlizec.h"

// The list box, which tells whether it is inside its own handling of an event (a key, the
// mouse). Work that lets messages run must not start there: the handler would take the keys that
// arrive meanwhile and then select its own line again while the current line has moved on.
class TSeznamSouboruBox : public QListView {
 public:
  using QListView::QListView;
  bool VObsluze() const { return obsluha_ > 0; }

 protected:
  // Keys reach the list box itself, the mouse its viewport.
  bool event(QEvent* e) override {
    const TObsluha o(obsluha_);
    return QListView::event(e);
  }
  bool viewportEvent(QEvent* e) override {
    const TObsluha o(obsluha_);
    return QListView::viewportEvent(e);
  }

 private:
  struct TObsluha {
    explicit TObsluha(int& n) : n_(n) { ++n_; }
    ~TObsluha() { --n_; }
    int& n_;
  };
  int obsluha_ = 0;
};

class TPanelSouboru : public QWidget {
  Q_OBJECT
 public:
  explicit TPanelSouboru(TProhlizec& prohlizec, QWidget* rodic = nullptr);

  // The settings this panel holds: razeni, vzestupne.
  void PouzijNastaveni(const TNastaveni& n);
  void SeberNastaveni(TNastaveni& n) const;
  // The open button's height against its designed 32 pixels (one measure of the screen's scale).
  double PomerVyskyTlacitka() const { return tl_Otevri->sizeHint().height() / 32.0; }

  // The selection changed: the viewer loads the current line, once the list box's own handling
  // of an event has ended.
  void SeznamSouboruClick();
  // True for the keys the list box must not see: the letters F, I, Q and S (either case), and
  // the keys whose codes are kept with them: numpad 6 and 9, F2 and F4.
  static bool SeznamSouboruKeyDown(int klavesa, Qt::KeyboardModifiers shift);
  void tl_OtevriClick();
  void tl_obnovitClick();
  void tl_RazeniClick();
  // The order button's arrow for the direction.
  void NactiBitmapuRazeni(bool vzestupne);
  // The open dialog's filters built from the extension table: FITS, RAW, SER, all supported.
  static QStringList FiltrOtevreni();

  // The open dialog: the chosen file's full path, or empty when cancelled. Tests replace it.
  std::function<QString()> VyberSoubor;

  QPushButton* tl_Otevri;
  QToolButton* tl_znovu_nacti;
  QRadioButton* rbNazev;
  QRadioButton* rbCas;
  QToolButton* tl_Razeni;
  TSeznamSouboruBox* SeznamSouboru;
  QFileDialog* dlg_vyber_soubor;

 private:
  void Propoj();

  TProhlizec& p_;
  const TVolbyZobrazeni& volby_;
  bool klikNaplanovan_ = false;
};
