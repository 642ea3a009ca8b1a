/*
 * Keeps minimum ≤ maximum with the position clamped between them. A NaN argument is refused and
 * nothing changes.
 */
#include "ui/rizeni/ValueSliderModel.h"

#include <algorithm>
#include <cmath>

bool ValueSliderModel::Oriz() {
  const double p = std::clamp(pozice_, minimum_, maximum_);
  if (p == pozice_) return false;
  pozice_ = p;
  return true;
}

bool ValueSliderModel::NastavMinimum(double m) {
  if (std::isnan(m)) return false;
  minimum_ = m;
  // Raising the minimum above the maximum pulls the maximum up to it. For example, range 0..100
  // with minimum 150 becomes 150..150, and the position 0 becomes 150.
  if (maximum_ < minimum_) maximum_ = minimum_;
  return Oriz();
}

bool ValueSliderModel::NastavMaximum(double m) {
  if (std::isnan(m)) return false;
  // A maximum below the minimum is raised to the minimum.
  maximum_ = std::max(m, minimum_);
  return Oriz();
}

bool ValueSliderModel::NastavPozici(double p) {
  if (std::isnan(p)) return false;
  p = std::clamp(p, minimum_, maximum_);
  if (p == pozice_) return false;
  pozice_ = p;
  return true;
}

void ValueSliderModel::NastavKrok(double k) {
  if (k > 0) krok_ = k;
}
