// The main view's paint box `pbVystup`: paints the display bitmap fitted into the box (never
// enlarged), or, while no bitmap has pixels, black with the load-failure text in red in its
// middle. User-interface thread only.
#pragma once

#include <QWidget>
#include <functional>

struct TBitmapa32;

class TPohled : public QWidget {
  Q_OBJECT
 public:
  explicit TPohled(QWidget* rodic = nullptr);

  // The bitmap to show; it stays owned by the caller and must outlive its use here.
  void NastavZdroj(const TBitmapa32* zdroj) { zdroj_ = zdroj; }
  // The failure text to show while there is no picture (empty: none).
  std::function<QString()> TextChyby;
  // Set at shut-down: the box paints and reacts no more.
  bool Odpojeno = false;

 signals:
  // A picture was drawn; milliseconds it took.
  void Prekresleno(float ms);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const TBitmapa32* zdroj_ = nullptr;
};
