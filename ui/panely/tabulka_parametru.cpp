#include "ui/panely/tabulka_parametru.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <algorithm>
#include <array>

#include "common/pamet.h"
#include "ui/rizeni/prohlizec.h"

// The viewer's header rows as a model. The row count is taken when the rows are shown anew;
// the texts are read on demand, and a row the viewer no longer has (its rows change during a
// load before they are shown anew) reads as empty.
class TModelParametru : public QAbstractTableModel {
 public:
  TModelParametru(const TTabulkaHodnot& radky, QObject* rodic)
      : QAbstractTableModel(rodic), radky_(radky), pocet_(radky.PocetRadku()) {}

  void Obnov() {
    beginResetModel();
    pocet_ = radky_.PocetRadku();
    endResetModel();
  }

  int rowCount(const QModelIndex& rodic = {}) const override { return rodic.isValid() ? 0 : pocet_; }
  int columnCount(const QModelIndex& rodic = {}) const override { return rodic.isValid() ? 0 : 2; }

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= pocet_) return {};
    const std::string_view t =
        index.column() == 0 ? radky_.KlicRadku(index.row()) : radky_.HodnotaRadku(index.row());
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
  }

  QVariant headerData(int sekce, Qt::Orientation smer, int role = Qt::DisplayRole) const override {
    if (smer != Qt::Horizontal || role != Qt::DisplayRole || sekce < 0 || sekce > 1) return {};
    return titulky_[static_cast<size_t>(sekce)];
  }
  bool setHeaderData(int sekce, Qt::Orientation smer, const QVariant& hodnota, int role = Qt::EditRole) override {
    if (smer != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) || sekce < 0 || sekce > 1)
      return false;
    titulky_[static_cast<size_t>(sekce)] = hodnota.toString();
    emit headerDataChanged(smer, sekce, sekce);
    return true;
  }

 private:
  const TTabulkaHodnot& radky_;
  int pocet_ = 0;
  std::array<QString, 2> titulky_;
};

TTabulkaParametru::TTabulkaParametru(TProhlizec& prohlizec, QWidget* rodic)
    : QTableView(rodic), model_(new TModelParametru(prohlizec.Parametry(), this)) {
  setObjectName("vlParametry");
  setModel(model_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setWordWrap(false);
  NovaSvislaHlavicka();
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
  setColumnWidth(0, 110);
  connect(&prohlizec, &TProhlizec::ParametryZmeneny, this, &TTabulkaParametru::ZobrazRadky);
}

void TTabulkaParametru::NovaSvislaHlavicka() {
  auto* h = new QHeaderView(Qt::Vertical, this);
  h->hide();
  h->setSectionResizeMode(QHeaderView::Fixed);
  h->setDefaultSectionSize(fontMetrics().height() + 4);
  setVerticalHeader(h);  // the previous one goes with its room
  nejvicRadku_ = model_->rowCount();
}

void TTabulkaParametru::ZobrazRadky() {
  model_->Obnov();
  nejvicRadku_ = std::max(nejvicRadku_, model_->rowCount());
  // The row header keeps room for the most rows it ever had: after a long header it is made
  // anew, and the memory that header's rows took is given back.
  if (nejvicRadku_ > DlouhaHlavicka && model_->rowCount() < nejvicRadku_ / 2) {
    NovaSvislaHlavicka();
    VratVolnouPamet();
  }
}

int TTabulkaParametru::PocetRadku() const { return model_->rowCount(); }

void TTabulkaParametru::NastavTitulky(const QString& klic, const QString& hodnota) {
  model_->setHeaderData(0, Qt::Horizontal, klic);
  model_->setHeaderData(1, Qt::Horizontal, hodnota);
}

std::string TTabulkaParametru::Text(int radek, int sloupec) const {
  return model_->data(model_->index(radek, sloupec), Qt::DisplayRole).toString().toStdString();
}
