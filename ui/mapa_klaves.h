// The main window's key map: every key press of the window passes here first (its key
// preview) and either acts or goes on to the focused control.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class Tfrm_hlavni;

class TMapaKlaves : public QObject {
 public:
  TMapaKlaves(Tfrm_hlavni& okno, QObject* rodic) : QObject(rodic), o(okno) {}

  // The window's key preview, called for every event of the application: a key press sent to a
  // control of the window is handed to FormKeyDown once, at the control it was sent to, before
  // that control sees it. True when the key is consumed.
  bool NahledKlaves(QObject* cil, QEvent* udalost);

  // True when the key is consumed (the focused control does not see it). A held navigation key
  // that arrives while the window is busy waits for the work to end.
  bool FormKeyDown(int klavesa, Qt::KeyboardModifiers shift, bool opakovani = false);
  // No input control that uses the arrows and page keys itself has the focus.
  bool MuzeNavigovat() const;
  // Thumbnails in a grid row: the grid's client width over the cell width.
  int NahleduNaRadek() const;

 private:
  // The focused control, or a control it is part of, has one of these object names.
  bool FokusV(const QStringList& jmena) const;

  Tfrm_hlavni& o;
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
