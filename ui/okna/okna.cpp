#include "ui/okna/okna.h"

#include <QApplication>
#include <cassert>

#include "ui/okna/hlavicky_okna.h"

namespace {
bool g_okna = false;
}  // namespace

TOkna::TOkna() {
  assert(!g_okna && "one set of windows at a time");
  prohlizec = std::make_unique<TProhlizec>();
  frm_hlavni = std::make_unique<Tfrm_hlavni>(*prohlizec);
  QWidget* h = frm_hlavni.get();
  // The other windows belong to the main one: centred on it, never in the task bar.
  frm_limit = std::make_unique<Tfrm_limit>(h);
  frm_razeni = std::make_unique<Tfrm_razeni>(h);
  frm_editor = std::make_unique<Tfrm_editor>(h);
  frm_editace = std::make_unique<Tfrm_editace>(h);
  frm_dialog = std::make_unique<Tfrm_dialog>(h);
  frm_hlavni->NastavOknoZpravy(frm_dialog.get());
  frm_nastaveni_ukladani = std::make_unique<Tfrm_nastaveni_ukladani>(h);
  frm_barevna_schemata = std::make_unique<Tfrm_barevna_schemata>(h);
  frm_oprogramu = std::make_unique<Tfrm_oprogramu>(h);
  frm_HromadneMazani = std::make_unique<Tfrm_HromadneMazani>(h);
  // The header windows: their questions and errors in the message box; the sort-order window
  // edits the main window's preferred keys.
  frm_razeni->PrioritaRazeni = &prohlizec->PrioritaRazeni;
  frm_razeni->OknoZpravy = frm_dialog.get();
  frm_editor->frm_editace = frm_editace.get();
  frm_editor->frm_nastaveni_ukladani = frm_nastaveni_ukladani.get();
  frm_editor->OknoZpravy = frm_dialog.get();
  frm_editace->OknoZpravy = frm_dialog.get();
  frm_nastaveni_ukladani->OknoZpravy = frm_dialog.get();
  // The windows that the main window, its header windows, its limits panel and the viewer open.
  frm_hlavni->PripojOkna(*frm_razeni, *frm_barevna_schemata, Jazyk);
  frm_hlavni->Hlavicky->PripojOkna(*frm_razeni, *frm_editor);
  frm_hlavni->Limity->ZadejLimit = [l = frm_limit.get()](TBitovaHloubka trida, QPoint kde) {
    return l->Zobraz(trida, kde);
  };
  prohlizec->OknoHromadnehoMazani = [m = frm_HromadneMazani.get()](TPodkladyHromadnehoMazani podklady) {
    return m->Zobraz(std::move(podklady));
  };
  prohlizec->OknoOProgramu = [o = frm_oprogramu.get()] { o->exec(); };
  for (QWidget* w : std::initializer_list<QWidget*>{frm_hlavni.get(), frm_limit.get(), frm_razeni.get(),
                                                    frm_editor.get(), frm_editace.get(), frm_dialog.get(),
                                                    frm_nastaveni_ukladani.get(), frm_barevna_schemata.get(),
                                                    frm_oprogramu.get(), frm_HromadneMazani.get()})
    Jazyk.PridejOkno(w);
  Tfrm_hlavni* hlavni = frm_hlavni.get();
  Jazyk.NastavPanel = [hlavni](int panel, const QString& text) {
    if (panel >= 0 && panel < 6) hlavni->StavovyRadek->NastavTextPanelu(static_cast<uint8_t>(panel), text);
  };
  Jazyk.AktualizujPanel = [hlavni](int panel, const QString& text) {
    if (panel >= 0 && panel < 6) hlavni->StavovyRadek->AktualizujTextPanelu(static_cast<uint8_t>(panel), text);
  };
  // The application's name, not its display name: X11 window managers would show a display
  // name after every window's title ("Chyba — Kelvora").
  Jazyk.TitulekAplikace = [](const QString& text) { QApplication::setApplicationName(text); };
  g_okna = true;
}

TOkna::~TOkna() {
  g_okna = false;
  prohlizec->OknoHromadnehoMazani = nullptr;
  prohlizec->OknoOProgramu = nullptr;
  frm_hlavni->NastavOknoZpravy(nullptr);
  frm_HromadneMazani.reset();
  frm_oprogramu.reset();
  frm_barevna_schemata.reset();
  frm_nastaveni_ukladani.reset();
  frm_dialog.reset();
  frm_editace.reset();
  frm_editor.reset();
  frm_razeni.reset();
  frm_limit.reset();
  frm_hlavni.reset();
  prohlizec.reset();
}
