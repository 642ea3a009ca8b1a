// The header table of the shown file (FITS cards, EXIF tags, SER header rows): a two-column
// table behind IKeyValueTable. Rows are numbered from 0; duplicate keys are kept in order.
// User-interface thread only.
#pragma once

#include <QTableWidget>

#include "common/rozhrani.h"

class TTabulkaParametru : public QTableWidget, public IKeyValueTable {
  Q_OBJECT
 public:
  explicit TTabulkaParametru(QWidget* rodic = nullptr);

  void Vyprazdni() override;
  void PridejRadek(std::string_view klic, std::string_view hodnota) override;
  int PocetRadku() const override { return rowCount(); }
  std::string Klic(int radek) const override { return Text(radek, 0); }
  std::string Hodnota(int radek) const override { return Text(radek, 1); }

  // Titles of the key and value columns.
  void NastavTitulky(const QString& klic, const QString& hodnota);

 private:
  std::string Text(int radek, int sloupec) const;
};
