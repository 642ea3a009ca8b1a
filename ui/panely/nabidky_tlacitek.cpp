/*
 * Connects each listed button's click to opening its own menu below it, and the settings button to
 * tl_JazykClick, which opens the settings pair kept in nastaveni_ the same way.
 */
#include "ui/panely/nabidky_tlacitek.h"

TNabidkyTlacitek::TNabidkyTlacitek(std::initializer_list<std::pair<QAbstractButton*, QMenu*>> nabidky,
                                   std::pair<QAbstractButton*, QMenu*> nastaveni, QObject* rodic)
    : QObject(rodic), nastaveni_(nastaveni) {
  for (auto [tlacitko, menu] : nabidky)
    connect(tlacitko, &QAbstractButton::clicked, this, [tlacitko, menu] { Otevri(tlacitko, menu); });
  connect(nastaveni.first, &QAbstractButton::clicked, this, &TNabidkyTlacitek::tl_JazykClick);
}

void TNabidkyTlacitek::tl_JazykClick() { Otevri(nastaveni_.first, nastaveni_.second); }

void TNabidkyTlacitek::Otevri(const QAbstractButton* tlacitko, QMenu* menu) {
  // mapToGlobal turns the button's bottom-left corner into the screen coordinates that popup
  // expects.
  menu->popup(tlacitko->mapToGlobal(QPoint(0, tlacitko->height())));
}
