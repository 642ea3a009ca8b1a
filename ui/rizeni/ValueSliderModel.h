// The numbers of ValueSlider (ui/panely/ValueSlider.h) without Qt: its range, position and page
// size under the slider's change rule. The limit arithmetic (ui/rizeni/rozsahy_posuvniku) runs
// the two limit sliders on it. Each setter says whether the position changed.
#pragma once

class ValueSliderModel {
 public:
  double Minimum() const { return minimum_; }
  double Maximum() const { return maximum_; }
  double Pozice() const { return pozice_; }
  double Krok() const { return krok_; }

  bool NastavMinimum(double m);
  bool NastavMaximum(double m);
  bool NastavPozici(double p);
  // The page size (the step of the limit arrows, the Page keys and the slider's own keys);
  // a value that is not above 0 is ignored.
  void NastavKrok(double k);

 private:
  bool Oriz();
  double minimum_ = 0;
  double maximum_ = 100;
  double pozice_ = 0;
  double krok_ = 1;
};
