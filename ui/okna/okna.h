// The ten windows of the viewer, each one instance owned here, created in the order of
// start-up with the main window first and destroyed in the reverse order; one set at a time
// (the windows share the viewer's global state). Once built, each window and the viewer are
// handed the windows they open. The set is what the language switch writes its texts to: each
// text goes to a window and a control found by their object names.
#pragma once

#include <memory>

#include "common/okno_dialog.h"
#include "ui/okna/hlavni.h"
#include "ui/okna/jazyk_qt.h"
#include "ui/okna/okno_barevna_schemata.h"
#include "ui/okna/okno_editace.h"
#include "ui/okna/okno_editor.h"
#include "ui/okna/okno_hromadne_mazani.h"
#include "ui/okna/okno_limit.h"
#include "ui/okna/okno_nastaveni_ukladani.h"
#include "ui/okna/okno_oprogramu.h"
#include "ui/okna/okno_razeni.h"
#include "ui/rizeni/prohlizec.h"

class TOkna {
 public:
  TOkna();
  ~TOkna();
  TOkna(const TOkna&) = delete;
  TOkna& operator=(const TOkna&) = delete;

  // The viewer first and gone last: every window and panel holds it.
  std::unique_ptr<TProhlizec> prohlizec;
  std::unique_ptr<Tfrm_hlavni> frm_hlavni;
  std::unique_ptr<Tfrm_limit> frm_limit;
  std::unique_ptr<Tfrm_razeni> frm_razeni;
  std::unique_ptr<Tfrm_editor> frm_editor;
  std::unique_ptr<Tfrm_editace> frm_editace;
  std::unique_ptr<Tfrm_dialog> frm_dialog;
  std::unique_ptr<Tfrm_nastaveni_ukladani> frm_nastaveni_ukladani;
  std::unique_ptr<Tfrm_barevna_schemata> frm_barevna_schemata;
  std::unique_ptr<Tfrm_oprogramu> frm_oprogramu;
  std::unique_ptr<Tfrm_HromadneMazani> frm_HromadneMazani;

  // Where the language switch puts its texts: these ten windows and the main window's panels.
  TJazykQt Jazyk;
};
