// The hourglass over the whole application. The routines that show it and the ones that take
// it away differ (a load shows it, the render or the failure routine clears it), so this is
// one on/off state over Qt's override-cursor stack, not a push/pop pair: repeated calls with
// the same value do nothing. User-interface thread only.
#pragma once

void NastavPresypaciHodiny(bool zapnout);
bool PresypaciHodinyZapnuty();
