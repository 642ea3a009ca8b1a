/*
 * Builds the file panel (folder opening, reload, sorting by name or time in either direction, the
 * file list and a file dialog) and drives folder reading and file selection through TModelSeznamu
 * and the host. NactiAdresar reads a folder into the model; SeradANapln then sorts it, fills the
 * list so that row p is model record p, and selects a name. The first fill after a read loads the
 * selected file through NactiVybrany. Requests that arrive while prace_ is busy are stored with
 * Odloz as a callback that repeats the call. The list's signals are blocked whenever this code
 * rewrites it, so only the user's selections reach SeznamSouboruClick.
 */
#include "ui/panel_souboru.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "common/definice.h"
#include "common/nastaveni.h"
#include "ui/filtr_udalosti.h"

namespace {

// Appends a slash when the last character is not one, e.g. "a/b" becomes "a/b/".
std::string SLomitkem(std::string adresar) {
  if (adresar.empty() || adresar.back() != '/') adresar += '/';
  return adresar;
}

QHBoxLayout* Radek(QWidget* w) {
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(4);
  return l;
}

}  // namespace

TPanelSouboru::TPanelSouboru(TModelSeznamu& model, TStavPrace& prace, IHostitelSeznamu& hostitel, QWidget* rodic)
    : QWidget(rodic), model_(model), prace_(prace), hostitel_(hostitel) {
  setObjectName("pnl_soubory");
  auto* svisle = new QVBoxLayout(this);
  svisle->setContentsMargins(0, 0, 0, 0);
  svisle->setSpacing(4);

  auto* slozka = new QWidget(this);
  auto* sl = Radek(slozka);
  tl_Otevri = new QPushButton(QString::fromUtf8("Otevřít adresář"), slozka);
  tl_Otevri->setObjectName("tl_Otevri");
  tl_znovu_nacti = new QToolButton(slozka);
  tl_znovu_nacti->setObjectName("tl_znovu_nacti");
  tl_znovu_nacti->setIconSize(QSize(24, 24));
  tl_znovu_nacti->setAutoRaise(true);
  tl_znovu_nacti->setToolTip(QString::fromUtf8("Znovu načíst adresář (F5)"));
  sl->addWidget(tl_Otevri, 1);
  sl->addWidget(tl_znovu_nacti);
  svisle->addWidget(slozka);

  auto* poradi = new QWidget(this);
  auto* po = Radek(poradi);
  // A button group is exclusive, so only one of name and time is checked.
  auto* razeni = new QButtonGroup(poradi);
  rbNazev = new QRadioButton(QString::fromUtf8("Podle názvu"), poradi);
  rbNazev->setObjectName("rbNazev");
  rbCas = new QRadioButton(QString::fromUtf8("Podle času"), poradi);
  rbCas->setObjectName("rbCas");
  razeni->addButton(rbNazev);
  razeni->addButton(rbCas);
  // Checked before the toggled handlers are connected, so no sorting runs at construction.
  rbNazev->setChecked(true);
  tl_Razeni = new QToolButton(poradi);
  tl_Razeni->setObjectName("tl_Razeni");
  tl_Razeni->setIconSize(QSize(24, 24));
  tl_Razeni->setAutoRaise(true);
  po->addWidget(rbNazev);
  po->addWidget(rbCas);
  po->addStretch(1);
  po->addWidget(tl_Razeni);
  svisle->addWidget(poradi);

  SeznamSouboru = new TSeznamSouboruBox(this);
  SeznamSouboru->setObjectName("SeznamSouboru");
  SeznamSouboru->setSelectionMode(QAbstractItemView::ExtendedSelection);
  svisle->addWidget(SeznamSouboru, 1);

  dlg_vyber_soubor = new QFileDialog(this);
  dlg_vyber_soubor->setObjectName("dlg_vyber_soubor");
  dlg_vyber_soubor->setFileMode(QFileDialog::ExistingFile);
  dlg_vyber_soubor->setOption(QFileDialog::DontUseNativeDialog, true);
  const QStringList filtr = FiltrOtevreni();
  dlg_vyber_soubor->setNameFilters(filtr);
  // Index 3 is the fourth filter FiltrOtevreni returns, the one listing every extension.
  dlg_vyber_soubor->selectNameFilter(filtr[3]);

  connect(tl_Otevri, &QAbstractButton::clicked, this, &TPanelSouboru::tl_OtevriClick);
  connect(tl_znovu_nacti, &QAbstractButton::clicked, this, &TPanelSouboru::tl_obnovitClick);
  connect(tl_Razeni, &QAbstractButton::clicked, this, &TPanelSouboru::tl_RazeniClick);
  // toggled also fires for the button being unchecked; only the one being checked re-sorts, so a
  // change sorts once.
  for (QRadioButton* b : {rbNazev, rbCas})
    connect(b, &QAbstractButton::toggled, this, [this](bool zapnuto) {
      if (zapnuto) ZmenitRazeni();
    });
  connect(SeznamSouboru, &QListWidget::itemSelectionChanged, this, &TPanelSouboru::SeznamSouboruClick);
  // The list box never sees the letters that the window's keys use.
  SeznamSouboru->installEventFilter(new TFiltrUdalosti(SeznamSouboru, [](QObject*, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    // Returning true consumes the key, so the list box never handles it.
    return SeznamSouboruKeyDown(k->key(), k->modifiers());
  }));
}

QStringList TPanelSouboru::FiltrOtevreni() {
  auto vzory = [](int od, int po) {
    QStringList v;
    // Extensions from index `od` through `po` inclusive, each lower-cased with "*." in front and
    // joined by spaces; an entry "ABC" gives "*.abc".
    for (int i = od; i <= po; ++i) v << QStringLiteral("*.") + QString::fromLatin1(Pripony[i]).toLower();
    return v.join(' ');
  };
  // Four filters in this order: the first three extensions, the raw range, the single SER entry,
  // then all PocetPripon extensions.
  return {QStringLiteral("FITS (%1)").arg(vzory(0, 2)),
          QStringLiteral("RAW (%1)").arg(vzory(PrvniRawPripona, PosledniRawPripona)),
          QStringLiteral("SER (%1)").arg(vzory(SerPripona, SerPripona)),
          QString::fromUtf8("Podporované (%1)").arg(vzory(0, PocetPripon - 1))};
}

void TPanelSouboru::PouzijNastaveni(const TNastaveni& n) {
  (n.Razeni == TRazeni::PodleNazvu ? rbNazev : rbCas)->setChecked(true);
  RaditVzestupne = n.Vzestupne;
  NactiBitmapuRazeni();
}

void TPanelSouboru::SeberNastaveni(TNastaveni& n) const {
  n.Razeni = rbNazev->isChecked() ? TRazeni::PodleNazvu : TRazeni::PodleCasu;
  n.Vzestupne = RaditVzestupne;
}

void TPanelSouboru::DropFiles(const QStringList& soubory) {
  // Only the first dropped path is used.
  if (soubory.isEmpty()) return;
  // A folder is handed over like a file: its parent is read and it is selected there (a
  // folder named x.fits is listed).
  QString cesta = soubory.front();
  while (cesta.size() > 1 && cesta.endsWith('/')) cesta.chop(1);
  const QFileInfo info(cesta);
  NactiAdresar(SLomitkem(QFile::encodeName(info.absolutePath()).toStdString()),
               QFile::encodeName(info.fileName()).toStdString());
}

void TPanelSouboru::NactiAdresar(const std::string& adresar, const std::string& jmeno) {
  TSdilenyStav& s = Sdileny();
  // Nothing is read while the program closes.
  if (s.Koncime) return;
  if (prace_.Zaneprazdneno()) {
    // The lambda holds copies of both strings, so the later call does not depend on the caller's
    // arguments.
    prace_.Odloz(TPozadavek::Adresar, [this, adresar, jmeno] { NactiAdresar(adresar, jmeno); });
    return;
  }
  TStavPrace::TDrzeni ctu = prace_.Zacni(TPrace::CteniAdresare);
  hostitel_.PredCtenimAdresare(adresar);
  // Makes the next fill load the selected file.
  kliknoutPoNaplneni_ = true;
  s.SoucasnyAdresar = adresar;
  {
    // Blocked so that clearing the list does not fire SeznamSouboruClick.
    const QSignalBlocker ticho(SeznamSouboru);
    SeznamSouboru->clear();
  }
  model_.NactiAdresar(adresar);
  if (model_.SouboryVSeznamu() == 0) {
    // An empty folder is not filled or sorted.
    hostitel_.NeniCoZobrazit();
  } else {
    hostitel_.SeznamNaplnen();
    SeradANapln(jmeno);
  }
  // The host gets the count after both outcomes, including zero.
  hostitel_.PoCteniAdresare(model_.SouboryVSeznamu());
}

void TPanelSouboru::SeradANapln(const std::string& jmeno) {
  // Nothing happens for an empty model or while the program closes.
  if (model_.SouboryVSeznamu() == 0 || Sdileny().Koncime) return;
  model_.Serad(rbCas->isChecked(), RaditVzestupne);
  int vybrany = 0;
  {
    const QSignalBlocker ticho(SeznamSouboru);
    QStringList radky;
    radky.reserve(static_cast<qsizetype>(model_.SouboryVSeznamu()));
    // Rows follow the model's sorted order, so row p matches model record p.
    for (const TSoubor& f : model_.VnitrniSeznam()) radky << QString::fromUtf8(f.Jmeno.c_str());
    SeznamSouboru->clear();
    SeznamSouboru->addItems(radky);
    // Names are compared as the bytes the folder gave, so names that are not UTF-8 match too.
    if (!jmeno.empty()) {
      // A name that is not found gives a negative index, which is clamped to row 0.
      vybrany = std::max(0, model_.Najdi(jmeno));
      model_.IndexAktualnihoSouboru = vybrany;
    }
    // With no name given, row 0 is selected and IndexAktualnihoSouboru keeps its value.
    SeznamSouboru->setCurrentRow(vybrany, QItemSelectionModel::ClearAndSelect);
  }
  if (kliknoutPoNaplneni_) {
    kliknoutPoNaplneni_ = false;
    // Without this reset, NactiVybrany would skip the load: after row 3 was set as the current
    // index above, row 3 would count as already shown.
    model_.IndexAktualnihoSouboru = -1;
    NactiVybrany();
  }
}

std::string TPanelSouboru::ZobrazenyNeboVybrany() const {
  // The shown file comes first; otherwise the current row, but only if it is selected; otherwise
  // an empty name.
  if (model_.PlatnaPozice(model_.IndexAktualnihoSouboru)) return model_.Jmeno(model_.IndexAktualnihoSouboru);
  const int r = SeznamSouboru->currentRow();
  if (r < 0 || !SeznamSouboru->item(r) || !SeznamSouboru->item(r)->isSelected()) return {};
  return model_.Jmeno(r);
}

void TPanelSouboru::ZmenitRazeni() {
  if (model_.SouboryVSeznamu() == 0) return;
  if (prace_.Zaneprazdneno()) {
    prace_.Odloz(TPozadavek::Razeni, [this] { ZmenitRazeni(); });
    return;
  }
  // The file shown stays selected and is not loaded again.
  SeradANapln(ZobrazenyNeboVybrany());
}

void TPanelSouboru::tl_RazeniClick() {
  // Reverses the direction, updates the arrow icon and re-sorts.
  RaditVzestupne = !RaditVzestupne;
  NactiBitmapuRazeni();
  ZmenitRazeni();
}

void TPanelSouboru::NactiBitmapuRazeni() {
  // Ascending shows the down arrow.
  tl_Razeni->setIcon(QIcon(QPixmap(RaditVzestupne ? QStringLiteral(":/glyfy/SIPKA_DOLU.png")
                                                  : QStringLiteral(":/glyfy/SIPKA_NAHORU.png"))));
}

void TPanelSouboru::tl_obnovitClick() {
  // Nothing to read again before a folder was opened.
  if (Sdileny().SoucasnyAdresar.empty()) return;
  const int r = SeznamSouboru->currentRow();
  // The current row counts only while it is selected.
  const bool vybran = r >= 0 && SeznamSouboru->item(r) && SeznamSouboru->item(r)->isSelected();
  // After the same folder is read again, the fill reselects that name and loads it.
  NactiAdresar(Sdileny().SoucasnyAdresar, vybran ? model_.Jmeno(r) : std::string());
}

void TPanelSouboru::tl_OtevriClick() {
  QString cesta;
  // When VyberSoubor is set, it replaces the dialog.
  if (VyberSoubor) {
    cesta = VyberSoubor();
  } else {
    // The dialog opens in the current folder, whose bytes are decoded as a local file name.
    dlg_vyber_soubor->setDirectory(QFile::decodeName(QByteArray::fromStdString(Sdileny().SoucasnyAdresar)));
    if (dlg_vyber_soubor->exec() == QDialog::Accepted && !dlg_vyber_soubor->selectedFiles().isEmpty())
      cesta = dlg_vyber_soubor->selectedFiles().front();
  }
  // A cancelled choice reads nothing.
  if (cesta.isEmpty()) return;
  const QFileInfo info(cesta);
  // The chosen file's folder is read and the file selected there; the fill then loads it.
  NactiAdresar(SLomitkem(QFile::encodeName(info.absolutePath()).toStdString()),
               QFile::encodeName(info.fileName()).toStdString());
}

bool TPanelSouboru::SeznamSouboruKeyDown(int klavesa, Qt::KeyboardModifiers shift) {
  switch (klavesa) {
    case Qt::Key_F:
    case Qt::Key_I:
    case Qt::Key_Q:
    case Qt::Key_S:
    case Qt::Key_F2:
    case Qt::Key_F4:
      return true;
    case Qt::Key_6:
    case Qt::Key_9:
      return (shift & Qt::KeypadModifier) != 0;  // the numpad's, not the main row's
    default:
      return false;
  }
}

void TPanelSouboru::VratVyber() {
  // Blocked so that putting the selection back does not fire SeznamSouboruClick again.
  const QSignalBlocker ticho(SeznamSouboru);
  if (model_.PlatnaPozice(model_.IndexAktualnihoSouboru))
    SeznamSouboru->setCurrentRow(model_.IndexAktualnihoSouboru, QItemSelectionModel::ClearAndSelect);
}

void TPanelSouboru::SeznamSouboruClick() {
  if (SeznamSouboru->VObsluze()) {
    // Once the list box's own handling has ended (the current line is read then).
    if (!klikNaplanovan_) QTimer::singleShot(0, this, [this] {
        klikNaplanovan_ = false;
        SeznamSouboruClick();
      });
    klikNaplanovan_ = true;
    return;
  }
  if (Sdileny().Koncime) {
    // While the program closes, the list is put back to the shown file and nothing loads.
    VratVyber();
    return;
  }
  if (prace_.Zaneprazdneno()) {
    prace_.Odloz(TPozadavek::Vyber, [this] { SeznamSouboruClick(); });
    return;
  }
  NactiVybrany();
}

void TPanelSouboru::NactiVybrany() {
  const int radek = SeznamSouboru->currentRow();
  // Nothing loads when there is no current row, the list is empty, or the row is already the shown
  // file.
  if (radek < 0 || SeznamSouboru->count() == 0 || radek == model_.IndexAktualnihoSouboru) return;
  if (!model_.PlatnaPozice(radek)) return;
  model_.IndexAktualnihoSouboru = radek;
  hostitel_.NactiSoubor(model_.Jmeno(radek));
  // The selection marks of the records (a load does not change the list).
  const int n = std::min<int>(SeznamSouboru->count(), static_cast<int>(model_.SouboryVSeznamu()));
  for (int p = 0; p < n; ++p)
    if (TStrukturaSouboru* z = model_.ZaznamNa(p)) z->Vybran = SeznamSouboru->item(p)->isSelected();
  hostitel_.VyberPrevzat();
}
