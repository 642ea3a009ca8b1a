// Quarter and half turns and the two mirrors of the shown image (the rotation menu), the
// rotation state they leave, and its re-application to the next image. Each operation
// rewrites the sample buffer in place, so that the render, the histograms and the statistics
// see the turned image. User-interface thread only.
#pragma once

#include <QObject>

#include "render/rotace.h"
#include "ui/rizeni/rizeni_vykresleni.h"
#include "ui/rizeni/stav_prace.h"
#include "ui/rizeni/stav_zobrazeni.h"

// The five items of the rotation menu.
enum class TOperaceRotace { Doleva, Doprava, O180, Horizontalne, Vertikalne };

class TRotaceObrazu : public QObject {
  Q_OBJECT
 public:
  TRotaceObrazu(TZobrazenyObraz& obraz, TRizeniVykresleni& vykresleni, TStavPrace& prace, QObject* rodic = nullptr);

  // A menu item: the operation, its record in the rotation state, the render. While the window
  // is busy it is done afterwards, on the image it was asked for or not at all.
  void RotaceMenu(TOperaceRotace operace);

  // The operations on the shown image (buffer, size, display bitmap); false when there is
  // nothing they may act on. They let pending messages run once before they start and record
  // nothing: RotaceMenu adds ZmenaRotaceSnimku. The caller holds the busy state.
  bool RotujObraz(TSmerRotace smer);
  bool RotujObraz180();
  bool PrevratObrazHorizontalne();
  bool PrevratObrazVertikalne();
  // Records an operation in the rotation state.
  void ZmenaRotaceSnimku(int16_t krokUhlu, uint8_t zrcadlo);

  // For a load, once the new image's buffer, kind, size and file kind are set: the kept
  // rotation state applied as one transform (false, leaving the image as loaded and the state
  // reset, when the buffer could not be turned), or a camera image turned against its EXIF
  // orientation.
  bool AplikujUlozenouRotaci();
  void OtocPodleExifu(uint8_t orientace);

 signals:
  void Otoceno();           // the shown image was turned and rendered: the views follow
  void BitmapaZmenena();    // the display bitmap took the turned size: the view's cut-out is stale

 private:
  bool Mozna() const;
  bool Priprav();
  void PoOtoceni();
  // A half turn or a mirror, in place.
  bool NaMiste(bool (*operace)(TDataBlok&, uint32_t, uint32_t, size_t));
  TFondVlaken* Fond() const;

  TZobrazenyObraz& obraz_;
  TRizeniVykresleni& vykresleni_;
  TStavPrace& prace_;
};
