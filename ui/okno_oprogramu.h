// The about box: window `frm_oprogramu`, one instance created at start-up. It keeps no state:
// its text is composed each time it is shown, in the language of the moment.
// User-interface thread only.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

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
  // FormKeyDown: Enter, Esc, Space and F1 close the window, whichever control has the focus.
  bool eventFilter(QObject* objekt, QEvent* udalost) override;
};
