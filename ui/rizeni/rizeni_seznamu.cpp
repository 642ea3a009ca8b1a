/*
 * Reads folders into the list model, sorts it and loads the selected file through the host. Work
 * that arrives while TStavPrace reports busy is deferred with Odloz under its request kind and
 * re-entered later. TTicho counts scopes in which code sets the selection itself, so
 * SeznamSouboruClick ignores those changes. A folder read sets kliknoutPoNaplneni_, so SeradANapln
 * loads the chosen file once after sorting.
 */
#include "ui/rizeni/rizeni_seznamu.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Appends '/' only when it is missing, so "" becomes "/" and "/data" becomes "/data/".
std::string SLomitkem(std::string adresar) {
  if (adresar.empty() || adresar.back() != '/') adresar += '/';
  return adresar;
}

}  // namespace

TRizeniSeznamu::TRizeniSeznamu(TModelSeznamu& model, const TVolbyZobrazeni& volby, TStavPrace& prace,
                               IHostitelSeznamu& hostitel, QObject* rodic)
    : QObject(rodic), model_(model), volby_(volby), prace_(prace), hostitel_(hostitel) {}

void TRizeniSeznamu::DropFiles(const QStringList& soubory) {
  if (soubory.isEmpty()) return;
  // A folder is handed over like a file: its parent is read and it is selected there (a
  // folder named x.fits is listed).
  QString cesta = soubory.front();
  while (cesta.size() > 1 && cesta.endsWith('/')) cesta.chop(1);
  const QFileInfo info(cesta);
  // encodeName gives the paths in the local file-system encoding, the byte form that the selected
  // name is compared in.
  NactiAdresar(SLomitkem(QFile::encodeName(info.absolutePath()).toStdString()),
               QFile::encodeName(info.fileName()).toStdString());
}

void TRizeniSeznamu::NactiAdresar(const std::string& adresar, const std::string& jmeno) {
  TSdilenyStav& s = Sdileny();
  if (s.Koncime) return;
  if (prace_.Zaneprazdneno()) {
    // The lambda holds its own copies of both strings for the later call.
    prace_.Odloz(TPozadavek::Adresar, [this, adresar, jmeno] { NactiAdresar(adresar, jmeno); });
    return;
  }
  // The hold marks the folder read as running until ctu goes out of scope at the end of the call.
  TStavPrace::TDrzeni ctu = prace_.Zacni(TPrace::CteniAdresare);
  hostitel_.PredCtenimAdresare(adresar);
  // Set before the read, so SeradANapln loads the selected file afterwards.
  kliknoutPoNaplneni_ = true;
  s.SoucasnyAdresar = adresar;
  {
    // Selection changes fired while the model reloads are ignored by SeznamSouboruClick.
    const TTicho ticho(*this);
    model_.NactiAdresar(adresar);
  }
  if (model_.SouboryVSeznamu() == 0) {
    hostitel_.NeniCoZobrazit();
  } else {
    hostitel_.SeznamNaplnen();
    SeradANapln(jmeno);
  }
  hostitel_.PoCteniAdresare(model_.SouboryVSeznamu());
}

void TRizeniSeznamu::SeradANapln(const std::string& jmeno) {
  if (model_.SouboryVSeznamu() == 0 || Sdileny().Koncime) return;
  {
    const TTicho ticho(*this);
    model_.Serad(volby_.Razeni == TRazeni::PodleCasu, volby_.Vzestupne);
    int vybrany = 0;
    // Names are compared as the bytes the folder gave, so names that are not UTF-8 match too.
    if (!jmeno.empty()) {
      // A name that is not found gives a negative index, which is clamped to row 0.
      vybrany = std::max(0, model_.Najdi(jmeno));
      model_.IndexAktualnihoSouboru = vybrany;
    }
    model_.NastavAktualni(vybrany, QItemSelectionModel::ClearAndSelect);
  }
  if (kliknoutPoNaplneni_) {
    kliknoutPoNaplneni_ = false;
    // Cleared so that NactiVybrany's "already shown" check passes and the file loads even when its
    // row equals the old index.
    model_.IndexAktualnihoSouboru = -1;
    NactiVybrany();
  }
}

std::string TRizeniSeznamu::ZobrazenyNeboVybrany() const {
  // The shown file's row wins when it is valid; otherwise the selected row's name is used.
  if (model_.PlatnaPozice(model_.IndexAktualnihoSouboru)) return model_.Jmeno(model_.IndexAktualnihoSouboru);
  return model_.Jmeno(model_.VybranyAktualni());
}

void TRizeniSeznamu::ZmenitRazeni() {
  if (model_.SouboryVSeznamu() == 0) return;
  if (prace_.Zaneprazdneno()) {
    prace_.Odloz(TPozadavek::Razeni, [this] { ZmenitRazeni(); });
    return;
  }
  SeradANapln(ZobrazenyNeboVybrany());
}

void TRizeniSeznamu::ZnovuNacti() {
  // Nothing to read again before a folder was opened.
  if (Sdileny().SoucasnyAdresar.empty()) return;
  // The selected row's name is passed, so the same file stays selected after the re-read, or row 0
  // when that file is gone.
  NactiAdresar(Sdileny().SoucasnyAdresar, model_.Jmeno(model_.VybranyAktualni()));
}

void TRizeniSeznamu::VratVyber() {
  const TTicho ticho(*this);
  if (model_.PlatnaPozice(model_.IndexAktualnihoSouboru))
    model_.NastavAktualni(model_.IndexAktualnihoSouboru, QItemSelectionModel::ClearAndSelect);
}

void TRizeniSeznamu::SeznamSouboruClick() {
  if (Ticho()) return;
  if (Sdileny().Koncime) {
    // During shut-down, nothing loads; the list is put back on the shown file instead.
    VratVyber();
    return;
  }
  if (prace_.Zaneprazdneno()) {
    prace_.Odloz(TPozadavek::Vyber, [this] { SeznamSouboruClick(); });
    return;
  }
  NactiVybrany();
}

void TRizeniSeznamu::NactiVybrany() {
  const int radek = model_.AktualniRadek();
  // Clicking the line already shown does nothing, because its row equals IndexAktualnihoSouboru.
  if (radek < 0 || model_.SouboryVSeznamu() == 0 || radek == model_.IndexAktualnihoSouboru) return;
  if (!model_.PlatnaPozice(radek)) return;
  // The index is set before NactiSoubor, because the host reads it to know which file to load.
  model_.IndexAktualnihoSouboru = radek;
  hostitel_.NactiSoubor(model_.Jmeno(radek));
  hostitel_.VyberPrevzat();
}
