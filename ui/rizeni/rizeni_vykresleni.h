// The render controller: the main window as the render dispatcher and the histogram pass see
// it (IRenderHost), the outputs they write, the requests for a render and the automatic
// stretch.
//
// The render reads the shown image and the display options, never a control. A render that a
// piece of work needs (a load, a turn, a stretch) is run by that work through Vykresli; a
// render that a change of a control asks for goes through PozadejVykresleni, which renders at
// once when the window is idle and otherwise holds one render back until the work has ended.
// After a render the signals tell the view, the histogram panel, the navigation view and the
// status bar, in this order. User-interface thread only.
#pragma once

#include <QObject>
#include <optional>

#include "render/vykresleni.h"
#include "ui/rizeni/stav_prace.h"
#include "ui/rizeni/stav_zobrazeni.h"

class TRizeniVykresleni : public QObject, public IRenderHost {
  Q_OBJECT
 public:
  TRizeniVykresleni(TZobrazenyObraz& obraz, const TVolbyZobrazeni& volby, TStavPrace& prace,
                    QObject* rodic = nullptr);

  // Renders the shown image now; false when nothing was rendered (no image, a failed load, no
  // worker pools, or a render already running). A render held back is then done.
  bool Vykresli();
  // A change of a control asks for a render: now when idle, else once after the work.
  void PozadejVykresleni();
  // The histogram pass over the shown image; sets its MamPuvodniHistogram.
  bool ZjistiHistogram();
  // The data histograms a load counted for the shown image's current samples (one for a mono
  // image, three for a colour one), taken as the histogram pass's result (see
  // PrevezmiHistogramDat); sets its MamPuvodniHistogram.
  bool PrevezmiHistogram(std::vector<uint64_t>&& data);
  // A loaded image's first render, which leaves the original histogram drawn: the render
  // counts the data histograms as the pass does except under the Bayer mapping, so the pass
  // runs only where it must.
  bool VykresliSPuvodnimHistogramem();
  // The automatic stretch of the shown image, marked as that work: lets pending messages run,
  // counts the data histograms when the image lacks them, takes the limits the two percentages
  // give within the class range (LimityRoztazeni: the options take them), renders, announces
  // Roztazeno and lets messages run again. False when there was nothing to stretch (no
  // rendered image, a render running, another image shown meanwhile, no worker pools).
  bool AutomatickyRoztahni();

  // The display bitmap has a size.
  bool ObrazVykreslen() const { return vystupy_.VystupniBitmapa.Sirka > 0 && vystupy_.VystupniBitmapa.Vyska > 0; }

  const TVystupyVykresleni& Vystupy() const { return vystupy_; }
  // The bitmap the view shows: the superpixel bitmap in the superpixel view, else the display.
  const TBitmapa32& ZdrojPohledu() const;

  // IRenderHost.
  TObrazKVykresleni Obraz() const override;
  TOvladaniVykresleni Ovladani() const override;
  TVystupyVykresleni& Vystupy() override { return vystupy_; }
  bool PrepocitavamObraz() const override { return prace_.Bezi(TPrace::Vykreslovani); }
  void NastavPrepocitavamObraz(bool prepocitavam) override;
  void NastavKurzorCekani(bool cekani) override;
  void ZpracujZpravy() override;
  void cbSkalovaniChange() override { emit VelikostPohledu(); }
  void HistogramNakreslen() override { emit HistogramPrekreslen(); }
  void NakresliNavigacniBitmapu() override { emit NavigaceZastarala(); }
  void AktualizujCasoveInformace() override { emit CasyZmeneny(); }
  void VykresleniSelhalo(const std::string& duvod) override { emit Selhalo(QString::fromStdString(duvod)); }

 signals:
  void VelikostPohledu();     // re-apply the view's size (fitted or zoomed)
  void HistogramPrekreslen(); // BmpHst is new: the histogram panel and the side pane repaint
  void NavigaceZastarala();   // the navigation picture is rebuilt
  void CasyZmeneny();         // status-bar panel 5
  void Selhalo(const QString& duvod);  // the render failed: the picture is black, the view redraws
  void LimityRoztazeni(const TStavLimitu& limity);  // the stretch's limits, before its render
  void Roztazeno();                                  // the stretch rendered

 private:
  TZobrazenyObraz& obraz_;
  const TVolbyZobrazeni& volby_;
  TStavPrace& prace_;
  TVystupyVykresleni vystupy_;
  std::optional<TStavPrace::TDrzeni> prepocet_;
};
