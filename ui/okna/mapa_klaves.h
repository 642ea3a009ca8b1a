// The main window's key map: every key press of the window passes here first (its key
// preview) and either runs a viewer command or goes on to the focused control. One table says
// which key runs which command; the navigation keys move the file list's current line.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class TProhlizec;

class TMapaKlaves : public QObject {
 public:
  // `okno` is the window whose keys these are; `zavri` closes it (Ctrl+Q).
  TMapaKlaves(TProhlizec& prohlizec, QWidget& okno, std::function<void()> zavri, QObject* rodic)
      : QObject(rodic), p_(prohlizec), okno_(okno), zavri_(std::move(zavri)) {}

  // The window's key preview, called for every event of the application: a key press sent to a
  // control of the window is handed to FormKeyDown once, at the control it was sent to, before
  // that control sees it. True when the key is consumed.
  bool NahledKlaves(QObject* cil, QEvent* udalost);

  // True when the key is consumed (the focused control does not see it). A held navigation key
  // that arrives while the viewer is busy waits for the work to end.
  bool FormKeyDown(int klavesa, Qt::KeyboardModifiers shift, bool opakovani = false);
  // No input control that uses the arrows and page keys itself has the focus.
  bool MuzeNavigovat() const;

 private:
  // The focused control, or a control it is part of, has one of these object names.
  bool FokusV(const QStringList& jmena) const;
  // The list line a navigation key moves to from `i` of `c` lines, -1 when it does not move.
  int CilNavigace(int klavesa, int i, int c) const;

  TProhlizec& p_;
  QWidget& okno_;
  std::function<void()> zavri_;
  // The key press last handed to FormKeyDown, until its release or the next key: the steps by
  // which a control passes it on to its parents are no new key, also when its handling moved
  // the focus (a modal window came and went, a pane was hidden).
  struct {
    const QEvent* udalost = nullptr;
    QPointer<QWidget> prijemce;
    int klavesa = 0;
    quint64 cas = 0;
  } doruceni_;
};
