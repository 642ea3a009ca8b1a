// Files handed to the window, the folder read and the file list's click.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSignalBlocker>
#include <QUrl>
#include <memory>

#include "common/jazyk.h"
#include "common/pomocne_fce.h"
#include "ui/hlavni.h"

namespace {

// A file's time stamp as days since 30 December 1899 (the sort key by time).
double DatumSouboru(int adresar, const char* jmeno) {
  struct stat st;
  if (::fstatat(adresar, jmeno, &st, 0) != 0) return 0;
  const double sekundy = static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec * 1e-9;
  return sekundy / 86400.0 + 25569.0;
}

}  // namespace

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
  if (adresar.empty() || adresar.back() != '/') adresar += '/';
  NactiAdresar(adresar, jmeno);
}

void Tfrm_hlavni::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void Tfrm_hlavni::dropEvent(QDropEvent* e) {
  QStringList soubory;
  for (const QUrl& u : e->mimeData()->urls())
    if (u.isLocalFile()) soubory << u.toLocalFile();
  if (soubory.isEmpty()) return;
  e->acceptProposedAction();
  DropFiles(soubory);
}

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
  KliknoutPoNaplneni = true;
  IndexAktualnihoSouboru = -1;
  s.SoucasnyAdresar = adresar;
  setWindowTitle(QString::fromStdString(STR_NAZEV) + " - " + QString::fromUtf8(adresar.c_str()));

  UvolniZaznamySouboru();
  {
    const QSignalBlocker ticho(SeznamSouboru);
    SeznamSouboru->clear();
  }

  // Every directory entry in the order the system returns it; a known extension lists it.
  if (DIR* d = ::opendir(adresar.c_str())) {
    std::unique_ptr<DIR, int (*)(DIR*)> zavri(d, ::closedir);
    while (const dirent* e = ::readdir(d)) {
      if (!ZnamaPripona(e->d_name)) continue;
      s.VnitrniSeznam.push_back(TSoubor{e->d_name, DatumSouboru(::dirfd(d), e->d_name),
                                        static_cast<uint32_t>(s.VnitrniSeznam.size())});
    }
  }
  s.SouboryVSeznamu = s.VnitrniSeznam.size();
  s.PuvodneVSeznamu = s.SouboryVSeznamu;

  if (s.SouboryVSeznamu == 0) {
    NeniCoZobrazit();
  } else {
    s.StrukturaSeznamu = std::vector<TStrukturaSouboru>(s.SouboryVSeznamu);
    for (QWidget* w : std::initializer_list<QWidget*>{SpodniHranice, HorniHranice, cbSkalovani, tl_Limity})
      w->setEnabled(true);
    MenuPohledu = kont_vystup;

    // Fill the list and select the named file (or the first).
    int vybrany = 0;
    {
      const QSignalBlocker ticho(SeznamSouboru);
      for (size_t i = 0; i < s.VnitrniSeznam.size(); ++i) {
        SeznamSouboru->addItem(QString::fromUtf8(s.VnitrniSeznam[i].Jmeno.c_str()));
        if (!jmeno.empty() && vybrany == 0 && s.VnitrniSeznam[i].Jmeno == jmeno)
          vybrany = static_cast<int>(i);
      }
      SeznamSouboru->setCurrentRow(vybrany, QItemSelectionModel::ClearAndSelect);
    }
    if (!jmeno.empty()) IndexAktualnihoSouboru = vybrany;
    if (KliknoutPoNaplneni) {
      KliknoutPoNaplneni = false;
      IndexAktualnihoSouboru = -1;
      SeznamSouboruClick();
    }
  }
  AktualizujTextPanelu(
      1, QStringLiteral("%1: %2").arg(QString::fromStdString(STR_POCET_SOUBORU)).arg(s.SouboryVSeznamu));
  HlavniScrollBox->setFocus();
}

void Tfrm_hlavni::NeniCoZobrazit() {
  MenuPohledu = nullptr;
  for (QWidget* w : std::initializer_list<QWidget*>{SpodniHranice, HorniHranice, cbSkalovani, tl_Limity})
    w->setEnabled(false);
  UvolniData(true);
  lbl_Souradnice->move(0, 0);
  lbl_Souradnice->clear();
  AktualizujTextPanelu(2, QString());
  AktualizujTextPanelu(3, QString());
  AktualizujTextPanelu(5, QString());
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
  if (radek < 0 || SeznamSouboru->count() == 0 || radek == IndexAktualnihoSouboru) return;
  if (static_cast<size_t>(radek) >= s.VnitrniSeznam.size()) return;
  // The index follows the list only when the load actually runs.
  if (s.Koncime || s.NacitamSoubor || Zobrazeny.NactiSouborBezi) return;
  IndexAktualnihoSouboru = radek;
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
