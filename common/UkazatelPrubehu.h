// The thin progress bar: repaints only when the filled width in pixels changes.
// User-interface thread only.
#pragma once

#include <QWidget>
#include <cstdint>

#include "common/rozhrani.h"

class TUkazatelPrubehu : public QWidget, public IProgress {
  Q_OBJECT
 public:
  explicit TUkazatelPrubehu(QWidget* rodic = nullptr);

  int32_t Minimum = 0;
  int32_t Pozice = 0;
  int32_t SirkaPruhu = 0;
  bool Ramecek = false;

  int32_t Maximum() const { return maximum_; }
  // A change of the maximum recomputes the filled width.
  void NastavMaximum(int32_t maximum);

  void FAktualizujPozici(int32_t pozice) override;
  void NastavViditelny(bool viditelny) override { setVisible(viditelny); }
  // Pending messages run between the steps of a long operation (the bar repaints meanwhile).
  void ZpracujZpravy() override;

  // How often the bar asked for a repaint (the repaint rule is observable in tests).
  uint64_t PocetZneplatneni() const { return zneplatneni_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void PrepocitejSirku();
  int32_t maximum_ = 0;
  uint64_t zneplatneni_ = 0;
};
