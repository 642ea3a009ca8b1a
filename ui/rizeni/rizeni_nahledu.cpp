/*
 * Drives thumbnail runs from the user-interface thread. VytvorNahledy clears the ready flags it
 * will redo, sets up progress and repaints through signals, then lets pending messages run under
 * the busy cursor before handing itself to SpustVytvareniNahledu as the host. Each start and each
 * PrerusitNahledy bumps pozadavek_, so a start whose number is no longer current after those
 * messages skips its run. hloubkaBehu_ counts nested calls, so BehySkoncily is emitted once, when
 * the outermost call returns.
 */
#include "ui/rizeni/rizeni_nahledu.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <algorithm>

#include "ui/rizeni/kurzor.h"

namespace {

// The application-starting cursor for the length of a run.
struct TKurzorBehu {
  // The destructor restores the cursor, so it comes back on every way out of the scope.
  TKurzorBehu() { QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor)); }
  ~TKurzorBehu() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

TRizeniNahledu::TRizeniNahledu(TModelSeznamu& model, std::function<TVstupBehuNahledu()> vstup, QObject* rodic)
    : QObject(rodic), model_(model), vstup_(std::move(vstup)) {}

TStrukturaSouboru* TRizeniNahledu::Zaznam(size_t pozice) {
  // A position past INT32_MAX gives null instead of a wrapped negative row.
  return pozice <= INT32_MAX ? model_.ZaznamNa(static_cast<int>(pozice)) : nullptr;
}

std::string TRizeniNahledu::CestaSouboru(size_t pozice) {
  // A position past INT32_MAX is clamped instead of wrapped, and the name is appended to the
  // current folder.
  return Sdileny().SoucasnyAdresar + model_.Jmeno(static_cast<int>(std::min<size_t>(pozice, INT32_MAX)));
}

void TRizeniNahledu::VytvorNahledy(int32_t Index) {
  if (Koncime() || Odpojeno) return;
  // TKonec's destructor runs on every return below, including the early ones, so the outermost
  // call always emits BehySkoncily.
  ++hloubkaBehu_;
  struct TKonec {
    TRizeniNahledu& r;
    ~TKonec() {
      if (--r.hloubkaBehu_ == 0) emit r.BehySkoncily();
    }
  } konec{*this};
  // A later start or a stop while this one lets messages run before its run starts cancels it.
  const uint64_t moje = ++pozadavek_;
  if (BehNahleduAktivni()) ZastavVytvareniNahledu();
  const size_t n = model_.SouboryVSeznamu();
  // The maximum is the file count clamped to int32, so 250 files give maximum 250 at position 0.
  emit NastavPrubeh(static_cast<int32_t>(std::min<size_t>(n, INT32_MAX)), 0);
  // Index -1 clears every ready flag and shows the strip here; a single position clears only its
  // own flag.
  if (Index < 0) {
    emit ZobrazPrubeh(true);
    for (size_t p = 0; p < n; ++p)
      if (TStrukturaSouboru* z = Zaznam(p)) z->NahledHotov.store(false);
  } else if (TStrukturaSouboru* z = Zaznam(size_t(Index))) {
    z->NahledHotov.store(false);
  }
  emit MrizkaPrekreslit();
  {
    TKurzorBehu kurzor;
    QCoreApplication::processEvents();
    // This is checked again after processEvents, because a newer start, a stop, a shut-down or a
    // detach during those messages must skip this run.
    if (pozadavek_ == moje && !Koncime() && !Odpojeno) SpustVytvareniNahledu(Index, *this);
  }
  // The last thumbnails are painted at once; the list may have changed meanwhile.
  if (Koncime() || Odpojeno) return;
  emit MrizkaPrekreslit();
  emit ZobrazPrubeh(false);
  emit NastavPrubeh(100, 0);
}

// The counter is bumped first, so a VytvorNahledy still waiting in its processEvents skips its
// run.
void TRizeniNahledu::PrerusitNahledy() {
  ++pozadavek_;
  ZastavVytvareniNahledu();
}

void TRizeniNahledu::PrepniNahledy() {
  TSdilenyStav& s = Sdileny();
  s.ZobrazNahledy = !s.ZobrazNahledy;
  if (!s.ZobrazNahledy) {
    PrerusitNahledy();
    emit Prepnuto(false);
    return;
  }
  emit Prepnuto(true);
  if (model_.SouboryVSeznamu() == 0) return;
  NastavPresypaciHodiny(true);
  QCoreApplication::processEvents();
  NastavPresypaciHodiny(false);
  if (s.Koncime || !s.ZobrazNahledy) return;
  emit MrizkaOtevrena();
  QCoreApplication::processEvents();
  if (s.Koncime || !s.ZobrazNahledy) return;
  VytvorNahledy(-1);
}

void TRizeniNahledu::ZacniPrubeh(int32_t maximum) {
  emit NastavPrubeh(maximum, 0);
  emit ZobrazPrubeh(true);
}

void TRizeniNahledu::ZpracujZpravy() { QCoreApplication::processEvents(); }
