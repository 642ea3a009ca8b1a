// Painting of the histogram panel `pnl_histogram`: the shown histogram bitmap (BmpHst or
// BmpHstPuvodni, 255 x 100) stretched over the whole panel, and the two captions in its top
// right corner, the one of the histogram shown in lime and the other in green. Which one is
// shown (PrepinacHistogramu), the texts and the rule that nothing is painted while a render
// runs belong to the main window. User-interface thread only.
#pragma once

#include <QPainter>
#include <QSize>
#include <QString>

#include "common/definice.h"

// Paints on `p` (a widget's or an image's painter, with the panel's font set) over the panel
// size `velikost`. `upraveny` and `puvodni` are STR_UPRAVENY and STR_PUVODNI.
void NakresliPanelHistogramu(QPainter& p, QSize velikost, const TBitmapa32& bitmapa, bool zobrazenUpraveny,
                             const QString& upraveny, const QString& puvodni);
