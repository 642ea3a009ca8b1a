// Files handed to the window, the open dialog, the folder read and reload, the list's order,
// its click and its keys.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPixmap>
#include <QSignalBlocker>
#include <QUrl>
#include <memory>

#include "common/jazyk.h"
#include "common/pomocne_fce.h"
#include "common/seznam_souboru.h"
#include "ui/hlavni.h"
#include "ui/kurzor.h"

// Only the first dropped entry is used. A folder is opened with no file named. A file opens its
// folder with that file selected: "/a/b.fit" gives folder "/a/" and name "b.fit". Both are encoded
// with QFile::encodeName, so they compare as bytes with the folder's entries.
void Tfrm_hlavni::DropFiles(const QStringList& soubory) {
  if (soubory.isEmpty()) return;
  const QFileInfo info(soubory.front());
  std::string adresar;
  std::string jmeno;
  if (info.isDir()) {
    // A folder handed over is read as the folder itself.
    adresar = QFile::encodeName(info.absoluteFilePath()).toStdString();
  } else {
    adresar = QFile::encodeName(info.absolutePath()).toStdString();
    jmeno = QFile::encodeName(info.fileName()).toStdString();
  }
  // Guarantees exactly one trailing separator: "/a" becomes "/a/", and the root "/" is left as it
  // is.
  if (adresar.empty() || adresar.back() != '/') adresar += '/';
  NactiAdresar(adresar, jmeno);
}

void Tfrm_hlavni::dragEnterEvent(QDragEnterEvent* e) {
  // Any drag carrying URLs is accepted here; non-local ones are filtered out at the drop.
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void Tfrm_hlavni::dropEvent(QDropEvent* e) {
  QStringList soubory;
  for (const QUrl& u : e->mimeData()->urls())
    if (u.isLocalFile()) soubory << u.toLocalFile();
  // When no URL is a local file, the drop is not accepted and nothing is opened.
  if (soubory.isEmpty()) return;
  e->acceptProposedAction();
  DropFiles(soubory);
}

// Clears both counts and both vectors together, so no per-file record outlives the list it was
// indexed by.
void Tfrm_hlavni::UvolniZaznamySouboru() {
  TSdilenyStav& s = Sdileny();
  s.SouboryVSeznamu = 0;
  s.PuvodneVSeznamu = 0;
  s.VnitrniSeznam.clear();
  s.StrukturaSeznamu.clear();
}

void Tfrm_hlavni::NactiAdresar(const std::string& adresar, const std::string& jmeno) {
  TSdilenyStav& s = Sdileny();
  // A folder read replaces the records and the shown file: not while a load runs.
  if (s.Koncime || s.NacitamSoubor || Zobrazeny.NactiSouborBezi || s.PrepocitavamObraz) return;
  // Makes SeradANapln load the selected file once the list is filled. Index -1 keeps
  // SeznamSouboruClick from ignoring that row as the one already shown.
  KliknoutPoNaplneni = true;
  IndexAktualnihoSouboru = -1;
  s.SoucasnyAdresar = adresar;
  setWindowTitle(QString::fromStdString(STR_NAZEV) + " - " + QString::fromUtf8(adresar.c_str()));

  // The records go before the list is refilled. Clearing under the signal blocker keeps the
  // emptied list from firing a click.
  UvolniZaznamySouboru();
  {
    const QSignalBlocker ticho(SeznamSouboru);
    SeznamSouboru->clear();
  }
  s.VnitrniSeznam = NactiPolozkyAdresare(adresar);
  s.SouboryVSeznamu = s.VnitrniSeznam.size();
  s.PuvodneVSeznamu = s.SouboryVSeznamu;

  if (s.SouboryVSeznamu == 0) {
    NeniCoZobrazit();
  } else {
    // One default record per file, addressed through each entry's Index rather than its line.
    s.StrukturaSeznamu = std::vector<TStrukturaSouboru>(s.SouboryVSeznamu);
    for (QWidget* w : std::initializer_list<QWidget*>{SpodniHranice, HorniHranice, cbSkalovani, tl_Limity})
      w->setEnabled(true);
    MenuPohledu = kont_vystup;
    SeradANapln(jmeno);
  }
  AktualizujTextPanelu(
      1, QStringLiteral("%1: %2").arg(QString::fromStdString(STR_POCET_SOUBORU)).arg(s.SouboryVSeznamu));
  HlavniScrollBox->setFocus();
}

void Tfrm_hlavni::SeradANapln(const std::string& jmeno) {
  TSdilenyStav& s = Sdileny();
  if (s.SouboryVSeznamu == 0 || s.Koncime) return;
  if (s.VnitrniSeznam.size() >= 2) {
    // The hourglass is switched on only if it was off, and switched back off only then, so a
    // caller's hourglass stays on.
    const bool hodiny = !PresypaciHodinyZapnuty();
    if (hodiny) NastavPresypaciHodiny(true);
    SeradSoubory(s.VnitrniSeznam, rbCas->isChecked(), RaditVzestupne);
    if (hodiny) NastavPresypaciHodiny(false);
  }
  // Row 0 is used when no name is given or the name is not found.
  int vybrany = 0;
  {
    const QSignalBlocker ticho(SeznamSouboru);
    QStringList radky;
    radky.reserve(static_cast<qsizetype>(s.VnitrniSeznam.size()));
    for (const TSoubor& f : s.VnitrniSeznam) radky << QString::fromUtf8(f.Jmeno.c_str());
    SeznamSouboru->clear();
    SeznamSouboru->addItems(radky);
    // Names are compared as the bytes the folder gave, so names that are not UTF-8 match too.
    if (!jmeno.empty()) {
      for (size_t i = 0; i < s.VnitrniSeznam.size(); ++i)
        if (s.VnitrniSeznam[i].Jmeno == jmeno) {
          vybrany = static_cast<int>(i);
          break;
        }
      // Keeps the index on the named file's new row after a re-sort, so clicking that row does not
      // load it again.
      IndexAktualnihoSouboru = vybrany;
    }
    // Set under the blocker, so selecting the row triggers no load of its own.
    SeznamSouboru->setCurrentRow(vybrany, QItemSelectionModel::ClearAndSelect);
  }
  if (KliknoutPoNaplneni) {
    KliknoutPoNaplneni = false;
    // Reset to -1 so the click below cannot return early as "same row"; it then loads the selected
    // row.
    IndexAktualnihoSouboru = -1;
    SeznamSouboruClick();
  }
}

// The name of the list's current line as the folder gave it (empty when none is selected).
static std::string VybranyRadek(QListWidget* seznam) {
  const int r = seznam->currentRow();
  const auto& v = Sdileny().VnitrniSeznam;
  if (r < 0 || static_cast<size_t>(r) >= v.size() || !seznam->item(r)->isSelected()) return {};
  return v[static_cast<size_t>(r)].Jmeno;
}

void Tfrm_hlavni::ZmenitRazeni() {
  if (Sdileny().SouboryVSeznamu == 0) return;
  // Re-sorts and keeps the previously selected file selected. No load follows unless a folder read
  // is still pending.
  SeradANapln(VybranyRadek(SeznamSouboru));
}

void Tfrm_hlavni::tl_RazeniClick() {
  RaditVzestupne = !RaditVzestupne;
  NactiBitmapuRazeni();
  ZmenitRazeni();
}

void Tfrm_hlavni::NactiBitmapuRazeni() {
  // Down arrow for ascending order, up arrow for descending.
  tl_Razeni->setIcon(QIcon(QPixmap(RaditVzestupne ? QStringLiteral(":/glyfy/SIPKA_DOLU.png")
                                                  : QStringLiteral(":/glyfy/SIPKA_NAHORU.png"))));
}

void Tfrm_hlavni::tl_obnovitClick() {
  // Nothing to read again before a folder was opened.
  if (Sdileny().SoucasnyAdresar.empty()) return;
  const std::string adresar = Sdileny().SoucasnyAdresar;
  // Reading again keeps the selected file by name; if it has vanished, row 0 is taken.
  NactiAdresar(adresar, VybranyRadek(SeznamSouboru));
}

void Tfrm_hlavni::tl_OtevriClick() {
  QString cesta;
  // An installed VyberSoubor replaces the dialog. A cancelled or empty choice does nothing.
  if (VyberSoubor) {
    cesta = VyberSoubor();
  } else {
    dlg_vyber_soubor->setDirectory(QFile::decodeName(QByteArray::fromStdString(Sdileny().SoucasnyAdresar)));
    if (dlg_vyber_soubor->exec() == QDialog::Accepted && !dlg_vyber_soubor->selectedFiles().isEmpty())
      cesta = dlg_vyber_soubor->selectedFiles().front();
  }
  if (cesta.isEmpty()) return;
  const QFileInfo info(cesta);
  std::string adresar = QFile::encodeName(info.absolutePath()).toStdString();
  if (adresar.empty() || adresar.back() != '/') adresar += '/';
  NactiAdresar(adresar, QFile::encodeName(info.fileName()).toStdString());
}

bool Tfrm_hlavni::SeznamSouboruKeyDown(int klavesa) {
  // True for F, I, Q and S only; every other key gives false.
  return klavesa == Qt::Key_F || klavesa == Qt::Key_I || klavesa == Qt::Key_Q || klavesa == Qt::Key_S;
}

void Tfrm_hlavni::NeniCoZobrazit() {
  // With no menu the view offers no pop-up over an empty folder.
  MenuPohledu = nullptr;
  for (QWidget* w : std::initializer_list<QWidget*>{SpodniHranice, HorniHranice, cbSkalovani, tl_Limity})
    w->setEnabled(false);
  UvolniData(true);
  lbl_Souradnice->move(0, 0);
  lbl_Souradnice->clear();
  // The output shrinks to 1×1 and the scroll box resizes to match.
  HlavniScrollBox->setWidgetResizable(true);
  pbVystup->resize(1, 1);
  AktualizujTextPanelu(2, QString());
  AktualizujTextPanelu(3, QString());
  AktualizujTextPanelu(5, QString());
  // Cleared so the next folder starts with no earlier load failure.
  Sdileny().SouborNelzeNacist = 0;
  pbVystup->update();
  pbSachovnice->update();
  pbNavigace->update();
  vlParametry->Vyprazdni();
  pnl_median->hide();
}

void Tfrm_hlavni::SeznamSouboruClick() {
  TSdilenyStav& s = Sdileny();
  const int radek = SeznamSouboru->currentRow();
  // A click on the row already shown, or on a line with no entry, loads nothing.
  if (radek < 0 || SeznamSouboru->count() == 0 || radek == IndexAktualnihoSouboru) return;
  if (static_cast<size_t>(radek) >= s.VnitrniSeznam.size()) return;
  // The index follows the list only when the load actually runs.
  if (s.Koncime || s.NacitamSoubor || Zobrazeny.NactiSouborBezi) return;
  IndexAktualnihoSouboru = radek;
  // The slideshow timer is stopped for the load and restarted only if a slideshow still plays, so
  // a tick cannot start a second load.
  CasovacPrehravani->stop();
  const std::string jmeno = s.VnitrniSeznam[static_cast<size_t>(radek)].Jmeno;
  NactiSoubor(jmeno, Zobrazeny.SirkaObrazu, Zobrazeny.VyskaObrazu);
  if (s.PrehravaniPrehravam) CasovacPrehravani->start();
  // The list may have been rebuilt while the load let pending messages run.
  const int n = std::min<int>(SeznamSouboru->count(), static_cast<int>(s.VnitrniSeznam.size()));
  for (int p = 0; p < n; ++p) {
    const uint32_t i = s.VnitrniSeznam[static_cast<size_t>(p)].Index;
    if (i < s.StrukturaSeznamu.size()) s.StrukturaSeznamu[i].Vybran = SeznamSouboru->item(p)->isSelected();
  }
}
