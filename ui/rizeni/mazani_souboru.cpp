#include "ui/rizeni/mazani_souboru.h"

#include <QCoreApplication>
#include <algorithm>
#include <vector>

#include "common/jazyk.h"
#include "common/presun_souboru.h"
#include "render/hromadne_mazani.h"

namespace {

// A moved file's record keeps its cached statistics; its thumbnail goes.
void UvolniNahled(TStrukturaSouboru& z) {
  z.Bitmapa = TBitmapa32{};
  if (z.Velikost > 0) {
    z.Data.clear();
    z.Data.shrink_to_fit();
    z.Velikost = -1;
  }
}

}  // namespace

TMazaniSouboru::TMazaniSouboru(TModelSeznamu& model, TRizeniSeznamu& seznam, TStavPrace& prace,
                               IHostitelMazani& hostitel, QObject* rodic)
    : QObject(rodic), model_(model), seznam_(seznam), prace_(prace), hostitel_(hostitel) {}

bool TMazaniSouboru::Odmitnout() {
  if (model_.SouboryVSeznamu() == 0 || Sdileny().Koncime) return true;
  // Never while other work runs: the files it reads, and the selection, would change under it.
  // Nor while a file or a folder asked for during that work waits to be loaded: the list's line
  // is then ahead of the image shown. The request is not kept either: a file moved later,
  // unasked, could be another one.
  const bool ceka =
      prace_.Ceka(TPozadavek::Vyber) || prace_.Ceka(TPozadavek::Klavesa) || prace_.Ceka(TPozadavek::Adresar);
  if (!prace_.Zaneprazdneno() && !ceka) return false;
  hostitel_.PresunOdmitnut();
  return true;
}

void TMazaniSouboru::PresunSoubor() {
  if (Odmitnout()) return;
  const int pocet = static_cast<int>(model_.SouboryVSeznamu());
  // The lines asked for, as they were when the deletion was asked.
  std::vector<bool> vybrane(static_cast<size_t>(pocet));
  for (int c = 0; c < pocet; ++c) vybrane[static_cast<size_t>(c)] = model_.Vybrany(c);

  bool behNahledu = false;
  int dalsi = 0;
  {
    TStavPrace::TDrzeni presouvam = prace_.Zacni(TPrace::Presouvani);
    TPresouvac presouvac(Sdileny().SoucasnyAdresar);
    // No thumbnail worker may read a record or a file while it is released or moved.
    behNahledu = hostitel_.ZastavNahledy();
    if (behNahledu) QCoreApplication::processEvents();
    for (int c = pocet - 1; c >= 0; --c) {
      if (!vybrane[static_cast<size_t>(c)]) continue;
      if (presouvac.Presun(model_.Jmeno(c)).Presunut()) {
        dalsi = c;  // after the walk: the lowest line moved
        if (TStrukturaSouboru* z = model_.ZaznamNa(c)) UvolniNahled(*z);
        const TRizeniSeznamu::TTicho ticho(seznam_);
        model_.OdeberPolozku(c);
      } else {
        if (IMessageBox* zpravy = hostitel_.Zpravy()) zpravy->Zobraz(STR_NEJDE_SMAZAT, STR_VAROVANI, 0);
        const TRizeniSeznamu::TTicho ticho(seznam_);
        model_.VyberRadek(c, false);
      }
    }
    hostitel_.RozmistiNahledy();
    hostitel_.PocetSouboruZmenenPoPresunu();
    QCoreApplication::processEvents();
  }

  if (model_.SouboryVSeznamu() == 0) {
    hostitel_.NeniCoZobrazit();
    return;
  }
  // The file that followed the first one moved (or the new last one, or the first file when
  // nothing moved) is loaded; -1 first, so that the list's click loads whatever is selected.
  model_.IndexAktualnihoSouboru = -1;
  dalsi = std::min(dalsi, static_cast<int>(model_.SouboryVSeznamu()) - 1);
  {
    const TRizeniSeznamu::TTicho ticho(seznam_);
    model_.NastavAktualni(dalsi, QItemSelectionModel::ClearAndSelect);
  }
  seznam_.SeznamSouboruClick();
  if (behNahledu) hostitel_.VytvorNahledy();
}

void TMazaniSouboru::mi_HromadneMazaniClick() {
  if (Odmitnout()) return;
  const int reference = model_.IndexAktualnihoSouboru;
  if (!model_.PlatnaPozice(reference)) return;  // the file shown is the reference

  TPodkladyHromadnehoMazani podklady;
  podklady.Adresar = Sdileny().SoucasnyAdresar;
  podklady.Reference = static_cast<uint64_t>(reference);
  podklady.Zpravy = hostitel_.Zpravy();
  podklady.Soubory.reserve(model_.SouboryVSeznamu());
  for (int i = 0; i < static_cast<int>(model_.SouboryVSeznamu()); ++i) {
    TSouborKeSkenu s;
    s.Jmeno = model_.Jmeno(i);
    if (const TStrukturaSouboru* z = model_.ZaznamNa(i)) s.Znam = StatistikaZeZaznamu(*z, s.Statistika);
    podklady.Soubory.push_back(std::move(s));
  }

  bool behNahledu = false;
  uint64_t mimoRozsah = 0;
  {
    // The window loads, measures and moves files while it lets messages run: nothing of the
    // main window may render, load or move meanwhile.
    TStavPrace::TDrzeni presouvam = prace_.Zacni(TPrace::Presouvani);
    behNahledu = hostitel_.ZastavNahledy();
    mimoRozsah = hostitel_.ZobrazHromadneMazani(std::move(podklady));
  }
  if (mimoRozsah > 0)
    seznam_.ZnovuNacti();  // the folder read again; the shown file stays selected
  else if (behNahledu)
    hostitel_.VytvorNahledy();
}
