// The header windows opened from the main window: the sort-order window with the preferred
// key order it keeps, and the header editor.
#pragma once

#include <QObject>
#include <string>
#include <vector>

class Tfrm_hlavni;

class THlavickyOkna : public QObject {
 public:
  THlavickyOkna(Tfrm_hlavni& okno, QObject* rodic) : QObject(rodic), o(okno) {}

  // The header table's preferred keys (filled from the settings at start-up and by the
  // sort-order window), and the table reordered by them.
  std::vector<std::string> PrioritaRazeni;
  void SeradParametrySnimku();
  // The sort-order window, then the table reordered. Held back while busy.
  void tl_VlastniRazeniClick();
  // mi_Editor and a double click on the header table: the header editor on the FITS files of
  // the list, when the selected entry is one (a running slideshow stops first). Held back
  // while busy; while it is open, requests to the main window wait for it.
  void OtevriEditorHlavicky();

 private:
  Tfrm_hlavni& o;
};
