/*
 * Lets the user edit the header cards of the FITS files in a folder listing, keeping every change
 * in memory until a save. Zobraz fills ListBox1 and Soubory one-to-one and runs the window
 * modally. NactiBunky copies the current file's cards into the grid, and the delegate reports each
 * in-place edit to vlParametryEditorGetEditText and vlParametryEditorValidateEntry, which check
 * the new card and write it into Soubory. The Delete key, the entry form and the restore menu also
 * change Soubory. UlozZmeny hands every entry to UlozZmenySouboru, and a successful save reloads
 * all of them from disk.
 */
#include "ui/okna/okno_editor.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include "common/definice.h"
#include "common/jazyk.h"
#include "common/pomocne_fce.h"
#include "ui/okna/barevna_schemata.h"
#include "ui/okna/okno_editace.h"
#include "ui/okna/okno_nastaveni_ukladani.h"
#include "ui/panely/straz.h"
#include "ui/rizeni/kurzor.h"

namespace {

// Converts from UTF-8 using the view's explicit length, so the text does not need a terminating
// null.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Auto-default is off so that Enter pressed in the grid or list is not taken as a click on this
// button.
QPushButton* Tlacitko(QWidget* rodic, const char* jmeno, int text) {
  auto* t = new QPushButton(Q(Preklad(text)), rodic);
  t->setObjectName(jmeno);
  t->setAutoDefault(false);
  return t;
}

// The tag is stored as the action's data, and the lambdas in the constructor pass it on as the
// mode of mi_pridat_Click or mi_obnov_Click.
QAction* Polozka(QMenu* menu, const char* jmeno, int text, int tag) {
  QAction* a = menu->addAction(Q(Preklad(text)));
  a->setObjectName(jmeno);
  a->setData(tag);
  return a;
}

// Paints each row in its card's colour and reports the start and end of in-place edits.
class TDelegatEditoru : public QStyledItemDelegate {
 public:
  // Parented to the editor, so the delegate lives exactly as long as the dialog does.
  explicit TDelegatEditoru(Tfrm_editor* editor) : QStyledItemDelegate(editor), editor_(editor) {}

  // Records the cell and its text before the editor widget exists, which also sets EditujiBunku so
  // the Delete handler leaves the key alone while the user types.
  QWidget* createEditor(QWidget* rodic, const QStyleOptionViewItem& volby, const QModelIndex& index) const override {
    editor_->vlParametryEditorGetEditText(index.column(), index.row(), index.data().toString());
    return QStyledItemDelegate::createEditor(rodic, volby, index);
  }
  // Reads the editor's "text" property and changes the model only when the window accepts the
  // edit; a refused edit leaves the cell showing its previous text.
  void setModelData(QWidget* pole, QAbstractItemModel* model, const QModelIndex& index) const override {
    const QString text = pole->property("text").toString();
    if (editor_->vlParametryEditorValidateEntry(index.column(), index.row(), text))
      QStyledItemDelegate::setModelData(pole, model, index);
  }
  // Runs on commit and on cancel alike, so EditujiBunku is cleared even when Escape skips
  // setModelData.
  void destroyEditor(QWidget* pole, const QModelIndex& index) const override {
    editor_->EditujiBunku = false;
    QStyledItemDelegate::destroyEditor(pole, index);
  }
  // The row's colour comes from the card at the same index in the current file, and a deletion
  // mark takes precedence over a change: a card both marked and edited gets the deletion colour.
  // Rows with no matching card get the window colour. Only the fill and the text are drawn here;
  // the base class's painting is not called.
  void paint(QPainter* p, const QStyleOptionViewItem& volby, const QModelIndex& index) const override {
    const int i = editor_->ListBox1->currentRow();
    const TSdilenyStav& s = Sdileny();
    TBarva barva = s.DefinovanaBarvaOkna;
    if (i >= 0 && static_cast<size_t>(i) < editor_->Soubory.size()) {
      const auto& z = editor_->Soubory[static_cast<size_t>(i)].Zaznamy;
      if (index.row() < static_cast<int>(z.size())) {
        const TZaznamHodnot& k = z[static_cast<size_t>(index.row())];
        barva = k.Smazat ? s.DefinovanaBarvaSmazani : k.Zmeneny() ? s.DefinovanaBarvaUpravy : s.DefinovanaBarvaOkna;
      }
    }
    const QPalette& paleta = editor_->vlParametryEditor->palette();
    p->fillRect(volby.rect, BarvaQt(barva, paleta));
    p->setPen(paleta.color(QPalette::Text));
    p->setFont(volby.font);
    p->drawText(volby.rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                index.data().toString());
  }

 private:
  Tfrm_editor* editor_;
};

}  // namespace

Tfrm_editor::Tfrm_editor(QWidget* rodic) : QDialog(rodic) {
  setObjectName("frm_editor");
  setWindowTitle(Q(Preklad(109)));
  setMinimumSize(705, 300);
  resize(900, 560);

  pnl_horni = new QWidget(this);
  pnl_horni->setObjectName("pnl_horni");
  tl_uloz = Tlacitko(pnl_horni, "tl_uloz", 103);
  tl_obnovit_puvodni = Tlacitko(pnl_horni, "tl_obnovit_puvodni", 106);
  tl_pridat = Tlacitko(pnl_horni, "tl_pridat", 104);
  tl_uprava = Tlacitko(pnl_horni, "tl_uprava", 105);
  tl_zavrit = Tlacitko(pnl_horni, "tl_zavrit", 67);
  auto* horni = new QHBoxLayout(pnl_horni);
  horni->setContentsMargins(4, 4, 4, 4);
  for (QPushButton* t : {tl_uloz, tl_obnovit_puvodni, tl_pridat, tl_uprava}) horni->addWidget(t);
  horni->addStretch();
  horni->addWidget(tl_zavrit);

  pnl_ukazatel = new QWidget(this);
  pnl_ukazatel->setObjectName("pnl_ukazatel");
  pnl_ukazatel->setFixedHeight(8);
  pnl_ukazatel->setAutoFillBackground(true);
  QPalette cerna = pnl_ukazatel->palette();
  cerna.setColor(QPalette::Window, Qt::black);
  pnl_ukazatel->setPalette(cerna);
  Ukazatel = new TUkazatelPrubehu(pnl_ukazatel);
  auto* ukazatel = new QHBoxLayout(pnl_ukazatel);
  ukazatel->setContentsMargins(0, 0, 0, 0);
  ukazatel->addWidget(Ukazatel);
  // The progress band is shown only while UlozZmeny runs.
  pnl_ukazatel->hide();

  Splitter1 = new QSplitter(this);
  Splitter1->setObjectName("Splitter1");
  ListBox1 = new QListWidget(Splitter1);
  ListBox1->setObjectName("ListBox1");
  // Multiple selection is what Vybrane reports to the batch add, edit and restore actions.
  ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListBox1->setMinimumWidth(200);
  vlParametryEditor = new QTableWidget(0, 2, Splitter1);
  vlParametryEditor->setObjectName("vlParametryEditor");
  vlParametryEditor->setHorizontalHeaderLabels({Q(Preklad(20)), Q(Preklad(21))});
  vlParametryEditor->verticalHeader()->hide();
  vlParametryEditor->horizontalHeader()->setDefaultSectionSize(150);
  vlParametryEditor->horizontalHeader()->setStretchLastSection(true);
  vlParametryEditor->setWordWrap(false);
  vlParametryEditor->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed);
  vlParametryEditor->setItemDelegate(new TDelegatEditoru(this));
  // The filter sees Delete before the grid's own key handling and uses it to toggle a card's
  // deletion mark.
  vlParametryEditor->installEventFilter(this);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({220, 600});

  auto* svisle = new QVBoxLayout(this);
  svisle->setContentsMargins(0, 0, 0, 0);
  svisle->setSpacing(0);
  svisle->addWidget(pnl_horni);
  svisle->addWidget(pnl_ukazatel);
  svisle->addWidget(Splitter1, 1);

  menu_pridat = new QMenu(this);
  menu_pridat->setObjectName("menu_pridat");
  mi_pridat_aktualni = Polozka(menu_pridat, "mi_pridat_aktualni", 101, 0);
  mi_pridat_vybrane = Polozka(menu_pridat, "mi_pridat_vybrane", 102, 1);
  menu_obnovit = new QMenu(this);
  menu_obnovit->setObjectName("menu_obnovit");
  mi_obnov_aktualni = Polozka(menu_obnovit, "mi_obnov_aktualni", 98, 0);
  mi_obnov_vybrane = Polozka(menu_obnovit, "mi_obnov_vybrane", 99, 1);
  mi_obnov_vse = Polozka(menu_obnovit, "mi_obnov_vse", 100, 2);
  for (QAction* a : {mi_pridat_aktualni, mi_pridat_vybrane})
    connect(a, &QAction::triggered, this, [this, a] { mi_pridat_Click(a->data().toInt()); });
  for (QAction* a : {mi_obnov_aktualni, mi_obnov_vybrane, mi_obnov_vse})
    connect(a, &QAction::triggered, this, [this, a] { mi_obnov_Click(a->data().toInt()); });

  // A click and a change of current row both refill the grid; the refill has no side effects, so
  // running it twice does no harm.
  connect(ListBox1, &QListWidget::itemClicked, this, &Tfrm_editor::ListBox1Click);
  connect(ListBox1, &QListWidget::currentRowChanged, this, &Tfrm_editor::ListBox1Click);
  connect(tl_uloz, &QPushButton::clicked, this, &Tfrm_editor::tl_ulozClick);
  connect(tl_obnovit_puvodni, &QPushButton::clicked, this, &Tfrm_editor::tl_obnovit_puvodniClick);
  connect(tl_pridat, &QPushButton::clicked, this, &Tfrm_editor::tl_pridatClick);
  connect(tl_uprava, &QPushButton::clicked, this, &Tfrm_editor::tl_upravaClick);
  connect(tl_zavrit, &QPushButton::clicked, this, &Tfrm_editor::tl_zavritClick);
}

// SoucasnyAdresar must end with a separator, because the name is appended to it directly.
std::string Tfrm_editor::Cesta(int i) const { return SoucasnyAdresar + ListBox1->item(i)->text().toStdString(); }

// Gives -1 when there is no current row, or when the row has no entry in Soubory (for example
// after Soubory is cleared on close).
int Tfrm_editor::Aktualni() const {
  const int i = ListBox1->currentRow();
  return i >= 0 && static_cast<size_t>(i) < Soubory.size() ? i : -1;
}

std::vector<int> Tfrm_editor::Vybrane() const {
  std::vector<int> v;
  for (int i = 0; i < ListBox1->count(); ++i)
    if (ListBox1->item(i)->isSelected()) v.push_back(i);
  return v;
}

bool Tfrm_editor::NejakySouborZmenen() const {
  for (const TEditovanySoubor& s : Soubory)
    if (s.Zmeneny()) return true;
  return false;
}

void Tfrm_editor::Zobraz(const std::vector<std::string>& seznam, const std::string& vybrany,
                         const std::string& slozka) {
  // Signals stay blocked while the list is rebuilt, so ListBox1Click does not fill the grid from
  // the previous contents of Soubory.
  SoucasnyAdresar = slozka;
  {
    const QSignalBlocker blok(ListBox1);
    ListBox1->clear();
    for (const std::string& j : seznam)
      if (JeToFit(j)) ListBox1->addItem(Q(j));
  }
  // From here on, entry i of ListBox1 and Soubory[i] describe the same file; every index in this
  // class relies on that.
  Soubory.assign(static_cast<size_t>(ListBox1->count()), TEditovanySoubor{});
  for (int i = 0; i < ListBox1->count(); ++i) NactiHlavicku(i);
  int aktualni = -1;
  // The first entry whose name matches becomes current. When no name matches, aktualni stays -1
  // and the grid stays empty.
  for (int i = 0; i < ListBox1->count() && aktualni < 0; ++i)
    if (ListBox1->item(i)->text().toStdString() == vybrany) aktualni = i;
  {
    const QSignalBlocker blok(ListBox1);
    // Blocked so that the grid is filled exactly once, by the explicit NactiBunky below.
    ListBox1->setCurrentRow(aktualni);
  }
  NactiBunky(aktualni);
  Zmeneno = false;
  // Centres the dialog over the parent's top-level window.
  if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
  // Blocks until the dialog closes; after that the cards are released and the grid emptied, so the
  // next Zobraz starts from nothing.
  exec();
  Soubory.clear();
  Soubory.shrink_to_fit();
  vlParametryEditor->setRowCount(0);
}

void Tfrm_editor::NactiHlavicku(int i) {
  if (i < 0 || static_cast<size_t>(i) >= Soubory.size()) return;
  ::NactiHlavicku(Cesta(i), Soubory[static_cast<size_t>(i)]);
}

void Tfrm_editor::NactiBunky(int i) {
  // Blocked so that the new items raise no change signals. After the refill, grid row r shows card
  // r.
  const QSignalBlocker blok(vlParametryEditor);
  if (i < 0 || static_cast<size_t>(i) >= Soubory.size()) {
    vlParametryEditor->setRowCount(0);
  } else {
    const TEditovanySoubor& s = Soubory[static_cast<size_t>(i)];
    vlParametryEditor->setRowCount(static_cast<int>(s.PocetZaznamu()));
    for (int r = 0; r < static_cast<int>(s.PocetZaznamu()); ++r) {
      const TZaznamHodnot& z = s.Zaznamy[static_cast<size_t>(r)];
      vlParametryEditor->setItem(r, 0, new QTableWidgetItem(Q(z.Klic)));
      vlParametryEditor->setItem(r, 1, new QTableWidgetItem(Q(z.Hodnota)));
    }
  }
  // Forgets the last edited cell, because after a refill that row may belong to another card or
  // another file.
  Edituji = TEdituji{};
  vlParametryEditor->viewport()->update();
}

void Tfrm_editor::ListBox1Click() {
  // Skipped during a save, whose progress callback processes events.
  if (UkladamZmeny) return;
  NactiBunky(Aktualni());
}

void Tfrm_editor::vlParametryEditorGetEditText(int sloupec, int radek, const QString& text) {
  Edituji = TEdituji{sloupec, radek, text};
  EditujiBunku = true;
}

// Accepts unchanged text at once. Otherwise it builds the card the edit would give and writes the
// new text into the card only when that build succeeds. Example: a card read from the file as A=1,
// already edited to A=2, then edited back to 1 matches PuvodniKlic and PuvodniHodnota, so it is
// accepted without a build.
bool Tfrm_editor::vlParametryEditorValidateEntry(int sloupec, int radek, const QString& text) {
  EditujiBunku = false;
  const int i = Aktualni();
  // Thanks to short-circuiting, Soubory is indexed only after i has been checked.
  if (i < 0 || radek < 0 || static_cast<size_t>(radek) >= Soubory[static_cast<size_t>(i)].Zaznamy.size())
    return false;
  TZaznamHodnot& z = Soubory[static_cast<size_t>(i)].Zaznamy[static_cast<size_t>(radek)];
  const std::string novy = text.toStdString();
  // A reference to the field being edited; nothing is written to it until the checks pass.
  std::string& pole = sloupec == 0 ? z.Klic : z.Hodnota;
  if (novy == pole) return true;
  // The card as it would be written must be valid; a card read from the file that is edited
  // back to what it was is its original again.
  const std::string& klic = sloupec == 0 ? novy : z.Klic;
  const std::string& hodnota = sloupec == 0 ? z.Hodnota : novy;
  const bool puvodni = z.ZeSouboru && klic == z.PuvodniKlic && hodnota == z.PuvodniHodnota;
  TKarta karta;
  // The card built here is used only to check validity and is then discarded.
  const TChybaKarty chyba = puvodni ? TChybaKarty::Zadna : SestavKartu(klic, hodnota, karta);
  if (chyba != TChybaKarty::Zadna) {
    // After the edit has ended, so that the message box does not run inside the commit.
    const std::string zprava = TextChybyKarty(chyba, klic);
    // The message is captured by value because the lambda runs after this function has returned.
    QTimer::singleShot(0, this, [this, zprava] {
      if (OknoZpravy) OknoZpravy->Zobraz(zprava, STR_CHYBA, 0);
    });
    return false;
  }
  pole = novy;
  // Keeps Edituji in step with the text that was actually accepted.
  Edituji.Text = text;
  Zmeneno = true;
  vlParametryEditor->viewport()->update();
  return true;
}

bool Tfrm_editor::eventFilter(QObject* objekt, QEvent* udalost) {
  if (objekt == vlParametryEditor && udalost->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(udalost)->key() == Qt::Key_Delete && !EditujiBunku && !UkladamZmeny) {
    const int i = Aktualni();
    const int r = vlParametryEditor->currentRow();
    if (i >= 0 && r >= 0 && static_cast<size_t>(r) < Soubory[static_cast<size_t>(i)].Zaznamy.size()) {
      TZaznamHodnot& z = Soubory[static_cast<size_t>(i)].Zaznamy[static_cast<size_t>(r)];
      z.Smazat = !z.Smazat;
      Zmeneno = true;
      vlParametryEditor->viewport()->update();
    }
    return true;
  }
  return QDialog::eventFilter(objekt, udalost);
}

void Tfrm_editor::tl_pridatClick() {
  if (UkladamZmeny) return;
  // With fewer than two files selected, the card goes straight to the current file; otherwise the
  // menu lets the user choose between the current file and the selection.
  if (Vybrane().size() < 2) return mi_pridat_Click(0);
  menu_pridat->popup(tl_pridat->mapToGlobal(tl_pridat->rect().bottomLeft()));
}

void Tfrm_editor::mi_pridat_Click(int tag) {
  if (!frm_editace) return;
  RezimPridani = tag;
  // The key field is cleared and enabled because an added card needs both a key and a value.
  frm_editace->tl_potvrzeni->setText(Q(STR_PRIDAT));
  frm_editace->e_vlastnost->clear();
  frm_editace->e_hodnota->clear();
  frm_editace->e_vlastnost->setEnabled(true);
  ZobrazEditacniOkno();
}

void Tfrm_editor::tl_upravaClick() {
  if (UkladamZmeny || !frm_editace) return;
  // A batch edit needs at least two selected files, and it works only on a row that is still in
  // the grid.
  if (Vybrane().size() < 2) {
    if (OknoZpravy) OknoZpravy->Zobraz(STR_NENI_VYBRANO_VICE_SOUBORU, STR_VAROVANI, 0);
    return;
  }
  // Works on the row whose cell was last opened for editing.
  if (Edituji.Radek < 0 || Edituji.Radek >= vlParametryEditor->rowCount()) return;
  RezimPridani = 2;
  frm_editace->tl_potvrzeni->setText(Q(STR_UPRAVIT));
  frm_editace->e_vlastnost->setText(vlParametryEditor->item(Edituji.Radek, 0)->text());
  // The key is locked, so the form can change only the value of that key in every selected file.
  frm_editace->e_vlastnost->setEnabled(false);
  frm_editace->e_hodnota->setText(vlParametryEditor->item(Edituji.Radek, 1)->text());
  ZobrazEditacniOkno();
}

void Tfrm_editor::ZobrazEditacniOkno() {
  // An exec result of 1 is QDialog::Accepted. Any other result, or a key or value that is blank
  // after trimming, changes nothing.
  if (frm_editace->exec() != 1) return;
  const QString k = frm_editace->e_vlastnost->text(), v = frm_editace->e_hodnota->text();
  if (k.trimmed().isEmpty() || v.trimmed().isEmpty()) return;
  const std::string klic = k.toStdString(), hodnota = v.toStdString();
  const int aktualni = Aktualni();
  // Cards are never added to a file without cards: its header could not be read.
  auto pridej = [&](int i) {
    TEditovanySoubor& s = Soubory[static_cast<size_t>(i)];
    if (s.PocetZaznamu() > 0) s.PridejKartu(klic, hodnota);
  };
  // Mode 0 adds to the current file, mode 1 adds to each selected file, and any other mode sets
  // the value of the key in each selected file.
  switch (RezimPridani) {
    case 0:
      if (aktualni >= 0) pridej(aktualni);
      break;
    case 1:
      for (int i : Vybrane()) pridej(i);
      break;
    default:
      for (int i : Vybrane()) Soubory[static_cast<size_t>(i)].NastavHodnotu(klic, hodnota);
      break;
  }
  // The grid is refilled because any of the modes may have changed the current file.
  NactiBunky(aktualni);
  Zmeneno = true;
}

void Tfrm_editor::tl_obnovit_puvodniClick() {
  if (UkladamZmeny) return;
  // The selected-files item is enabled only when at least two files are selected.
  mi_obnov_vybrane->setEnabled(Vybrane().size() >= 2);
  menu_obnovit->popup(tl_obnovit_puvodni->mapToGlobal(tl_obnovit_puvodni->rect().bottomLeft()));
}

void Tfrm_editor::mi_obnov_Click(int tag) {
  if (UkladamZmeny) return;
  switch (tag) {
    // Mode 0 rereads the current file over what it holds. Modes 1 and 2 empty each entry first, so
    // a file that cannot be read ends up with no cards.
    case 0: NactiHlavicku(Aktualni()); break;
    case 1:
      for (int i : Vybrane()) {
        Soubory[static_cast<size_t>(i)] = TEditovanySoubor{};
        NactiHlavicku(i);
      }
      break;
    default:
      for (size_t i = 0; i < Soubory.size(); ++i) {
        Soubory[i] = TEditovanySoubor{};
        NactiHlavicku(static_cast<int>(i));
      }
      break;
  }
  NactiBunky(Aktualni());
  Zmeneno = false;
}

// Pairs each listed name with its entry's address; the addresses stay valid because Soubory is not
// resized while the save runs.
bool Tfrm_editor::UlozZmeny() {
  if (UkladamZmeny || !frm_nastaveni_ukladani) return false;
  std::vector<TUkladanySoubor> seznam;
  size_t zmenenych = 0;
  for (int i = 0; i < ListBox1->count(); ++i) {
    seznam.push_back({ListBox1->item(i)->text().toStdString(), &Soubory[static_cast<size_t>(i)]});
    // The bool adds 0 or 1: with 3 of 10 files changed, zmenenych is 3, which becomes the progress
    // maximum.
    zmenenych += Soubory[static_cast<size_t>(i)].Zmeneny();
  }
  if (zmenenych == 0) return false;
  // Nothing is written unless the save dialog returns 1.
  if (frm_nastaveni_ukladani->Zobraz(SoucasnyAdresar) != 1) return false;
  const TCilUkladani cil = frm_nastaveni_ukladani->Cil();
  std::string chyba;
  // A copy target folder is created first; if that fails, the message puts the folder name in
  // place of "%s" and nothing is saved.
  if (cil.Kopie && !VytvorSlozku(cil.Adresar, chyba)) {
    QString text = Q(Preklad(116));
    text.replace(QStringLiteral("%s"), Q(cil.Adresar));
    if (OknoZpravy) OknoZpravy->Zobraz(text.toStdString(), STR_CHYBA, 0);
    return false;
  }

  // The guard holds UkladamZmeny for the rest of the method, and the handlers check that flag
  // because processEvents in the callback lets input through.
  TStraz straz(UkladamZmeny);
  pnl_horni->setEnabled(false);
  Splitter1->setEnabled(false);
  Ukazatel->NastavMaximum(static_cast<int32_t>(zmenenych));
  Ukazatel->FAktualizujPozici(0);
  pnl_ukazatel->show();
  NastavPresypaciHodiny(true);
  // The callback receives the number of files written so far, moves the progress bar to it and
  // keeps the window painting.
  const TVysledekUkladani v = UlozZmenySouboru(SoucasnyAdresar, seznam, cil, [this](size_t hotovo) {
    Ukazatel->FAktualizujPozici(static_cast<int32_t>(hotovo));
    QCoreApplication::processEvents();
  });
  NastavPresypaciHodiny(false);
  pnl_ukazatel->hide();
  pnl_horni->setEnabled(true);
  Splitter1->setEnabled(true);
  NactiBunky(Aktualni());  // written files show what the disk has now
  // An incomplete save is reported and returns false, so a close that asked for the save does not
  // go ahead.
  if (!v.Uplne()) {
    if (OknoZpravy) OknoZpravy->Zobraz(PopisUkladani(v), STR_CHYBA, 0);
    return false;
  }
  Zmeneno = false;
  return true;
}

void Tfrm_editor::tl_ulozClick() {
  // A successful save reloads every file from disk, which also clears Zmeneno.
  if (UlozZmeny()) mi_obnov_Click(2);
}

bool Tfrm_editor::FormCloseQuery() {
  if (UkladamZmeny) return false;
  if (!NejakySouborZmenen() || !OknoZpravy) return true;
  // A result of 6 closes only when every file was written, 7 closes without saving, and any other
  // result keeps the window open.
  switch (OknoZpravy->Zobraz(STR_DIALOG_OTAZKA, STR_DIALOG_TITULEK, 1)) {
    case 6: return UlozZmeny();
    case 7: return true;
    default: return false;
  }
}

void Tfrm_editor::tl_zavritClick() { reject(); }

void Tfrm_editor::reject() {
  // Escape, the close box and tl_zavrit all go through the close question here.
  if (FormCloseQuery()) QDialog::reject();
}
