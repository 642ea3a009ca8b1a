// The header table of the shown file (FITS cards, EXIF tags, SER header rows): a two-column
// table that shows the viewer's header rows whenever they change. Rows are numbered from 0;
// duplicate keys are kept in order. A double click asks for the header editor.
// User-interface thread only.
#pragma once

#include <QTableWidget>

#include "common/rozhrani.h"

class TProhlizec;

class TTabulkaParametru : public QTableWidget, public IKeyValueTable {
  Q_OBJECT
 public:
  explicit TTabulkaParametru(TProhlizec& prohlizec, QWidget* rodic = nullptr);

  // Shows `radky` in place of what the table showed.
  void Zobraz(const IKeyValueTable& radky);

  void Vyprazdni() override;
  void PridejRadek(std::string_view klic, std::string_view hodnota) override;
  int PocetRadku() const override { return rowCount(); }
  std::string Klic(int radek) const override { return Text(radek, 0); }
  std::string Hodnota(int radek) const override { return Text(radek, 1); }
  // Titles of the key and value columns.
  void NastavTitulky(const QString& klic, const QString& hodnota);

 signals:
  void Dvojklik();

 protected:
  void mouseDoubleClickEvent(QMouseEvent*) override { emit Dvojklik(); }

 private:
  std::string Text(int radek, int sloupec) const;
};
