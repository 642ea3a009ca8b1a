/*
 * Opens the two header windows of the main window. When the main window's work state is busy, each
 * entry point is held back with Odloz and re-enters itself once the work ends. While a window is
 * shown, a hold from Zacni on OknoHlavicky keeps the work state busy, so other requests wait for
 * it.
 */
#include "ui/hlavicky_okna.h"

#include <QListWidget>

#include "common/pomocne_fce.h"
#include "common/seznam_razeni.h"
#include "ui/hlavni.h"
#include "ui/okna.h"

void THlavickyOkna::SeradParametrySnimku() { SeradParametry(*o.vlParametry, PrioritaRazeni); }

void THlavickyOkna::tl_VlastniRazeniClick() {
  if (o.Prace.Zaneprazdneno()) {
    o.Prace.Odloz(TPozadavek::PoradiKlicu, [this] { tl_VlastniRazeniClick(); });
    return;
  }
  {
    // The hold ends with this block, so the table is re-sorted only after the sort-order window is
    // no longer counted as work.
    const TStavPrace::TDrzeni okno = o.Prace.Zacni(TPrace::OknoHlavicky);
    Okna().frm_razeni->Zobraz(*o.vlParametry);
  }
  SeradParametrySnimku();
}

void THlavickyOkna::OtevriEditorHlavicky() {
  if (o.Prace.Zaneprazdneno()) {
    o.Prace.Odloz(TPozadavek::Editor, [this] { OtevriEditorHlavicky(); });
    return;
  }
  const int radek = o.Soubory->SeznamSouboru->currentRow();
  const std::string vybrany = o.Seznam->Jmeno(radek);
  if (!o.Seznam->PlatnaPozice(radek) || !JeToFit(vybrany)) return;
  o.pnl_ovl_prehravani->Zastav();  // a running slideshow stops first
  std::vector<std::string> jmena;
  jmena.reserve(o.Seznam->SouboryVSeznamu());
  for (const TSoubor& soubor : o.Seznam->VnitrniSeznam()) jmena.push_back(soubor.Jmeno);
  // Its save lets messages run: whatever reaches this window meanwhile waits for it to close.
  const TStavPrace::TDrzeni okno = o.Prace.Zacni(TPrace::OknoHlavicky);
  Okna().frm_editor->Zobraz(jmena, vybrany, Sdileny().SoucasnyAdresar);
}
