// The header windows opened from the main window: the sort-order window, which edits the
// viewer's preferred key order, and the header editor.
#pragma once

#include <QObject>

class TProhlizec;
class Tfrm_editor;
class Tfrm_razeni;

class THlavickyOkna : public QObject {
 public:
  THlavickyOkna(TProhlizec& prohlizec, QObject* rodic) : QObject(rodic), p_(prohlizec) {}
  // The two windows, handed by the window set once it has built them.
  void PripojOkna(Tfrm_razeni& razeni, Tfrm_editor& editor) {
    razeni_ = &razeni;
    editor_ = &editor;
  }

  // The sort-order window, then the header reordered. Held back while busy.
  void tl_VlastniRazeniClick();
  // mi_Editor and a double click on the header table: the header editor on the FITS files of
  // the list, when the selected entry is one (a running slideshow stops first). Held back
  // while busy; while it is open, requests to the viewer wait for it.
  void OtevriEditorHlavicky();

 private:
  TProhlizec& p_;
  Tfrm_razeni* razeni_ = nullptr;
  Tfrm_editor* editor_ = nullptr;
};
