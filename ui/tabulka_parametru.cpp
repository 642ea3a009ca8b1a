/*
 * Builds the read-only header table and keeps it filled from the viewer. The constructor fixes the
 * look and single-row selection, then connects to ParametryZmeneny so that each change of the
 * viewer's rows refills the table through Zobraz. PridejRadek appends a row, and Klic and Hodnota
 * read the cells back as UTF-8 text.
 */
#include "ui/tabulka_parametru.h"

#include <QHeaderView>

#include "ui/prohlizec.h"

TTabulkaParametru::TTabulkaParametru(TProhlizec& prohlizec, QWidget* rodic) : QTableWidget(0, 2, rodic) {
  setObjectName("vlParametry");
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
  connect(&prohlizec, &TProhlizec::ParametryZmeneny, this, [this, &prohlizec] { Zobraz(prohlizec.Parametry()); });
}

void TTabulkaParametru::Zobraz(const IKeyValueTable& radky) {
  // Drops every row of the previous file first, so no old cells survive under the new rows.
  Vyprazdni();
  const int n = radky.PocetRadku();
  setRowCount(n);
  for (int r = 0; r < n; ++r) {
    setItem(r, 0, new QTableWidgetItem(QString::fromStdString(radky.Klic(r))));
    setItem(r, 1, new QTableWidgetItem(QString::fromStdString(radky.Hodnota(r))));
  }
}

void TTabulkaParametru::Vyprazdni() { setRowCount(0); }

void TTabulkaParametru::PridejRadek(std::string_view klic, std::string_view hodnota) {
  const int r = rowCount();
  // Inserting at rowCount appends, so rows keep the order in which they were added, duplicates
  // included.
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
  // An empty cell or a row or column outside the table reads as an empty string.
  return i ? i->text().toStdString() : std::string();
}
