// The thumbnail runs of the file list (render/vlakna_nahledy) as the viewer starts and stops
// them: a run over one list position or every file, the hourglass of its length, the ready
// thumbnails and the progress announced as they come, and the switch between the single image
// and the grid that the runs fill. It reads the list from the file-list
// model and what a run takes (the limits, the grid's own stretch, the shown image's class) from
// the viewer's records; it knows no widget. User-interface thread only.
#pragma once

#include <QObject>
#include <functional>

#include "render/vlakna_nahledy.h"
#include "ui/rizeni/model_seznamu.h"

class TRizeniNahledu : public QObject, public IHostitelNahledu {
  Q_OBJECT
 public:
  // `vstup` gives what a run takes when it starts.
  TRizeniNahledu(TModelSeznamu& model, std::function<TVstupBehuNahledu()> vstup, QObject* rodic = nullptr);

  // Starts a run for list position Index, or for every file (-1), and returns when it has ended
  // or was stopped; a run that is active is stopped first.
  void VytvorNahledy(int32_t Index);
  // Stops a running run and waits for it.
  void PrerusitNahledy();
  // Inverts ZobrazNahledy. Showing the grid: Prepnuto(true); with files listed, pending messages
  // run under the hourglass, MrizkaOtevrena follows, messages run again and a run over every
  // file is made (a shut-down or a switch back meanwhile ends it there). Hiding the grid: the
  // run stops, then Prepnuto(false).
  void PrepniNahledy();
  // A VytvorNahledy is waiting for its run (perhaps further up the stack).
  bool BehVPrubehu() const { return hloubkaBehu_ > 0; }
  // Set at shut-down: no run starts any more.
  bool Odpojeno = false;

  // IHostitelNahledu.
  TVstupBehuNahledu VstupBehu() override { return vstup_(); }
  size_t PocetSouboru() override { return model_.SouboryVSeznamu(); }
  TStrukturaSouboru* Zaznam(size_t pozice) override;
  std::string CestaSouboru(size_t pozice) override;
  void ZacniPrubeh(int32_t maximum) override;
  void PosunPrubeh(int32_t hotovo) override { emit PosunPrubehu(hotovo); }
  void PrekresliNahled(size_t pozice) override { emit NahledHotov(pozice); }
  void ObnovMrizku() override {}
  void ZpracujZpravy() override;

 signals:
  void NahledHotov(size_t pozice);     // a thumbnail became ready: its cell repaints
  void MrizkaPrekreslit();             // the grid repaints (a run starts or ends)
  // The progress strip: its maximum and position, its moves, shown or hidden.
  void NastavPrubeh(int32_t maximum, int32_t pozice);
  void PosunPrubehu(int32_t pozice);
  void ZobrazPrubeh(bool zobrazit);
  void BehySkoncily();                 // the outermost VytvorNahledy has returned
  void Prepnuto(bool mrizka);          // the grid (true) or the single image is shown
  void MrizkaOtevrena();               // the grid is laid out: it shows no SER frames

 private:
  TModelSeznamu& model_;
  std::function<TVstupBehuNahledu()> vstup_;
  int hloubkaBehu_ = 0;     // VytvorNahledy calls on the stack
  uint64_t pozadavek_ = 0;  // counts starts and stops
};
