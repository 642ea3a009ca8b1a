/*
 * Builds the save-target dialog and turns its fields into a TCilUkladani. Zobraz presets the
 * folder and runs the dialog modally. The copy group is enabled only while rb_VytvorKopie is
 * checked, and tl_vybrat asks VyberSlozku, by default a lambda over VyberAdr, for a folder.
 * tl_ulozit refuses an existing folder the process may not write into and otherwise closes with 1,
 * after which the caller reads Cil.
 */
#include "ui/okna/okno_nastaveni_ukladani.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <sys/stat.h>

#include "common/jazyk.h"

namespace {
// Converts from UTF-8 with an explicit length, so the view need not be null-terminated.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Adds one form row: a translated label made the edit's buddy, so the label's mnemonic moves focus
// to the edit.
QLineEdit* OznacenyEdit(QFormLayout* f, QWidget* rodic, const char* jmeno, int text) {
  auto* e = new QLineEdit(rodic);
  e->setObjectName(jmeno);
  auto* l = new QLabel(Q(Preklad(text)), rodic);
  l->setBuddy(e);
  f->addRow(l, e);
  return e;
}
}  // namespace

Tfrm_nastaveni_ukladani::Tfrm_nastaveni_ukladani(QWidget* rodic) : QDialog(rodic) {
  setObjectName("frm_nastaveni_ukladani");
  setWindowTitle(Q(TextZpravy(TZprava::TitulekUlozeni)));
  setMinimumSize(537, 231);
  rb_UlozDoStavajicich = new QRadioButton(Q(Preklad(110)), this);
  rb_UlozDoStavajicich->setObjectName("rb_UlozDoStavajicich");
  rb_UlozDoStavajicich->setChecked(true);
  rb_VytvorKopie = new QRadioButton(Q(Preklad(111)), this);
  rb_VytvorKopie->setObjectName("rb_VytvorKopie");
  GroupBox1 = new QGroupBox(Q(Preklad(112)), this);
  GroupBox1->setObjectName("GroupBox1");
  // Starts disabled to match the initially checked rb_UlozDoStavajicich; rb_VytvorKopieChange
  // keeps the two in step.
  GroupBox1->setEnabled(false);
  auto* formular = new QFormLayout(GroupBox1);
  le_predpona = OznacenyEdit(formular, GroupBox1, "le_predpona", 113);
  le_pripona = OznacenyEdit(formular, GroupBox1, "le_pripona", 114);
  le_adresar = OznacenyEdit(formular, GroupBox1, "le_adresar", 115);
  tl_vybrat = new QPushButton(Q(Preklad(42)), GroupBox1);
  tl_vybrat->setObjectName("tl_vybrat");
  tl_vybrat->setAutoDefault(false);
  formular->addRow(QString(), tl_vybrat);
  VyberAdr = new QFileDialog(this);
  VyberAdr->setObjectName("VyberAdr");
  VyberAdr->setFileMode(QFileDialog::Directory);
  VyberAdr->setOption(QFileDialog::ShowDirsOnly, true);
  VyberAdr->setOption(QFileDialog::DontUseNativeDialog, true);
  VyberAdr->setWindowTitle(Q(Preklad(42)));
  tl_ulozit = new QPushButton(Q(Preklad(103)), this);
  tl_ulozit->setObjectName("tl_ulozit");
  // Enter saves. The other buttons are not auto-default, so giving them focus does not move the
  // default away from tl_ulozit.
  tl_ulozit->setDefault(true);
  tl_zrusit = new QPushButton(Q(Preklad(92)), this);
  tl_zrusit->setObjectName("tl_zrusit");
  tl_zrusit->setAutoDefault(false);

  auto* svisle = new QVBoxLayout(this);
  svisle->addWidget(rb_UlozDoStavajicich);
  svisle->addWidget(rb_VytvorKopie);
  svisle->addWidget(GroupBox1);
  auto* tlacitka = new QHBoxLayout;
  tlacitka->addStretch();
  tlacitka->addWidget(tl_ulozit);
  tlacitka->addWidget(tl_zrusit);
  svisle->addLayout(tlacitka);

  connect(rb_VytvorKopie, &QRadioButton::toggled, this, &Tfrm_nastaveni_ukladani::rb_VytvorKopieChange);
  connect(tl_vybrat, &QPushButton::clicked, this, &Tfrm_nastaveni_ukladani::tl_vybratClick);
  connect(tl_ulozit, &QPushButton::clicked, this, &Tfrm_nastaveni_ukladani::tl_ulozitClick);
  connect(tl_zrusit, &QPushButton::clicked, this, &Tfrm_nastaveni_ukladani::reject);
  // The default folder picker. An empty string means cancelled or nothing chosen, and
  // tl_vybratClick then keeps the field as it is.
  VyberSlozku = [this](const QString& zacatek) {
    VyberAdr->setDirectory(zacatek);
    return VyberAdr->exec() == QDialog::Accepted && !VyberAdr->selectedFiles().isEmpty()
               ? VyberAdr->selectedFiles().front()
               : QString();
  };
}

int Tfrm_nastaveni_ukladani::Zobraz(const std::string& slozka) {
  le_adresar->setText(Q(slozka));
  VyberAdr->setDirectory(Q(slozka));
  // Centres the dialog on the parent's top-level window: that window's centre minus the dialog's
  // own centre gives the top-left corner.
  if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
  // Any result other than 1, Rejected (0) included, is reported as 2.
  return exec() == 1 ? 1 : 2;
}

TCilUkladani Tfrm_nastaveni_ukladani::Cil() const {
  TCilUkladani c;
  c.Kopie = rb_VytvorKopie->isChecked();
  c.Predpona = le_predpona->text().toStdString();
  c.Pripona = le_pripona->text().toStdString();
  c.Adresar = le_adresar->text().toStdString();
  return c;
}

void Tfrm_nastaveni_ukladani::tl_vybratClick() {
  // With no VyberSlozku set, the field is left untouched.
  if (!VyberSlozku) return;
  const QString s = VyberSlozku(le_adresar->text());
  if (!s.isEmpty()) le_adresar->setText(s);
}

void Tfrm_nastaveni_ukladani::rb_VytvorKopieChange() { GroupBox1->setEnabled(rb_VytvorKopie->isChecked()); }

void Tfrm_nastaveni_ukladani::tl_ulozitClick() {
  const std::string slozka = le_adresar->text().toStdString();
  struct stat st {};
  // An existing folder the program may not write into; a missing one is created when saving.
  if (::stat(slozka.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::faccessat(AT_FDCWD, slozka.c_str(), W_OK, AT_EACCESS) != 0) {
    // The dialog stays open even when OknoZpravy is null and no message appears.
    if (OknoZpravy) OknoZpravy->Zobraz(std::string(Preklad(117)), STR_CHYBA, 0);
    return;
  }
  done(1);
}
