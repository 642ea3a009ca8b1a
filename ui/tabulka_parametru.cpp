#include "ui/tabulka_parametru.h"

#include <QHeaderView>

TTabulkaParametru::TTabulkaParametru(QWidget* rodic) : QTableWidget(0, 2, rodic) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
  setColumnWidth(0, 110);
  setHorizontalHeaderLabels({QString(), QString()});
}

void TTabulkaParametru::Vyprazdni() { setRowCount(0); }

void TTabulkaParametru::PridejRadek(std::string_view klic, std::string_view hodnota) {
  const int r = rowCount();
  insertRow(r);
  setItem(r, 0, new QTableWidgetItem(QString::fromUtf8(klic.data(), static_cast<qsizetype>(klic.size()))));
  setItem(r, 1,
          new QTableWidgetItem(QString::fromUtf8(hodnota.data(), static_cast<qsizetype>(hodnota.size()))));
}

void TTabulkaParametru::NastavTitulky(const QString& klic, const QString& hodnota) {
  setHorizontalHeaderLabels({klic, hodnota});
}

std::string TTabulkaParametru::Text(int radek, int sloupec) const {
  const QTableWidgetItem* i = item(radek, sloupec);
  return i ? i->text().toStdString() : std::string();
}
