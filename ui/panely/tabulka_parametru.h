// The header table of the shown file (FITS cards, EXIF tags, SER header rows): a two-column
// view of the viewer's header rows, shown anew whenever they change. It reads the rows where
// the viewer keeps them and holds no copy: a header of hundreds of thousands of cards costs
// here its row header (a few bytes a row) and the texts in sight. Rows are numbered from 0;
// duplicate keys are kept in order. A double click asks for the header editor.
// User-interface thread only.
#pragma once

#include <QTableView>
#include <string>

class TProhlizec;
class TModelParametru;

class TTabulkaParametru : public QTableView {
  Q_OBJECT
 public:
  explicit TTabulkaParametru(TProhlizec& prohlizec, QWidget* rodic = nullptr);

  // What the table shows.
  int PocetRadku() const;
  std::string Klic(int radek) const { return Text(radek, 0); }
  std::string Hodnota(int radek) const { return Text(radek, 1); }
  // Titles of the key and value columns.
  void NastavTitulky(const QString& klic, const QString& hodnota);

 signals:
  void Dvojklik();

 protected:
  void mouseDoubleClickEvent(QMouseEvent*) override { emit Dvojklik(); }

 private:
  // Rows of a header whose memory is worth giving back once it is gone.
  static constexpr int DlouhaHlavicka = 10000;

  std::string Text(int radek, int sloupec) const;
  // Shows the viewer's rows anew.
  void ZobrazRadky();
  void NovaSvislaHlavicka();

  TModelParametru* model_;
  int nejvicRadku_ = 0;  // the most rows the row header has held
};
