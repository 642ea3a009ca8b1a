/*
 * Opens the sort-order window and the header editor for the viewer. A call while the viewer is
 * busy is queued as a retry of the same method. A call that goes ahead runs under a busy hold
 * while its window is shown.
 */
#include "ui/okna/hlavicky_okna.h"

#include "common/pomocne_fce.h"
#include "ui/okna/okno_editor.h"
#include "ui/okna/okno_razeni.h"
#include "ui/rizeni/prohlizec.h"

void THlavickyOkna::tl_VlastniRazeniClick() {
  if (p_.Zaneprazdneno()) {
    // The deferred request calls this same method again, so the click is retried rather than
    // dropped.
    p_.Odloz(TPozadavek::PoradiKlicu, [this] { tl_VlastniRazeniClick(); });
    return;
  }
  {
    // The hold lasts only for this block, so SeradParametry below runs after Zobraz returns and
    // the hold is released.
    const TStavPrace::TDrzeni okno = p_.Zacni(TPrace::OknoHlavicky);
    razeni_->Zobraz(p_.Parametry());
  }
  p_.SeradParametry();
}

void THlavickyOkna::OtevriEditorHlavicky() {
  if (p_.Zaneprazdneno()) {
    p_.Odloz(TPozadavek::Editor, [this] { OtevriEditorHlavicky(); });
    return;
  }
  const TModelSeznamu& seznam = p_.Seznam();
  const int radek = seznam.AktualniRadek();
  const std::string vybrany = seznam.Jmeno(radek);
  // Only a valid row whose file name passes JeToFit opens the editor.
  if (!seznam.PlatnaPozice(radek) || !JeToFit(vybrany)) return;
  p_.ZastavPrezentaci();  // a running slideshow stops first
  std::vector<std::string> jmena;
  jmena.reserve(seznam.SouboryVSeznamu());
  for (const TSoubor& soubor : seznam.VnitrniSeznam()) jmena.push_back(soubor.Jmeno);
  // Its save lets messages run: whatever reaches the viewer meanwhile waits for it to close.
  const TStavPrace::TDrzeni okno = p_.Zacni(TPrace::OknoHlavicky);
  editor_->Zobraz(jmena, vybrany, Sdileny().SoucasnyAdresar);
}
