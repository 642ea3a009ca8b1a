// The about box: window `frm_oprogramu`, one instance created at start-up. It keeps no state:
// its text is composed each time it is shown, in the language of the moment.
// User-interface thread only.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

class QKeyEvent;
class TFiltrUdalosti;

class Tfrm_oprogramu : public QDialog {
  Q_OBJECT
 public:
  // FormCreate: the controls, and the picture "LOGO" in Image1.
  explicit Tfrm_oprogramu(QWidget* rodic = nullptr);
  ~Tfrm_oprogramu() override;

  // The text of Label5: author, build date, class library, toolchain, platform and LibRaw,
  // one line each with single-space lines between the groups.
  static QString TextOProgramu();

  QLabel* Label1;
  QLabel* Image1;
  QLabel* Label5;
  QPushButton* Button1;

 protected:
  // FormShow: composes Label5.
  void showEvent(QShowEvent* e) override;
  // FormKeyDown: a press of Enter, Esc, Space or F1 closes the window, whichever control has
  // the focus; a held key's repeats do nothing.
  bool eventFilter(QObject* objekt, QEvent* udalost) override;

 private:
  // A repeat of a held key. X servers give the repeats as a release and a press of one time
  // stamp, which the toolkit does not always mark as a repeat.
  bool Opakovani(const QKeyEvent* k) const;
  // The key that closed the window stays held back from the application until it is pressed
  // anew: its repeats and its release reach nothing behind the window.
  bool DrzenaKlavesa(QEvent* udalost);

  TFiltrUdalosti* drzeni_;
  int drzenaKlavesa_ = 0;
  struct {
    int klavesa = 0;
    quint64 cas = 0;
  } uvolneni_;  // the last key released
};
