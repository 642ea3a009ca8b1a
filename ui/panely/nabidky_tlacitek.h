// The buttons that open their pop-up menu just below themselves: the turn button, the side
// pane's button and the settings button (`tl_JazykClick`: languages, colour schemes, redraw
// method, JPEG quality). User-interface thread only.
#pragma once

#include <QAbstractButton>
#include <QMenu>
#include <QObject>
#include <initializer_list>
#include <utility>

class TNabidkyTlacitek : public QObject {
 public:
  // `nabidky`: the buttons with their menus; `nastaveni` is the settings button's pair.
  TNabidkyTlacitek(std::initializer_list<std::pair<QAbstractButton*, QMenu*>> nabidky,
                   std::pair<QAbstractButton*, QMenu*> nastaveni, QObject* rodic);

  void tl_JazykClick();
  // The menu with its top left corner at the button's bottom left corner.
  static void Otevri(const QAbstractButton* tlacitko, QMenu* menu);

 private:
  std::pair<QAbstractButton*, QMenu*> nastaveni_;
};
