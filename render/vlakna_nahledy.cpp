#include "render/vlakna_nahledy.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/pomocne_fce.h"
#include "render/zmenseni_nahledu.h"

namespace {

using THodiny = std::chrono::steady_clock;

// One file of a run.
struct TPolozkaBehu {
  size_t Pozice;  // list position when the run started
  TStrukturaSouboru* Zaznam;
  std::string Cesta;
};

// Everything a run's threads read, fixed when it starts.
struct TBeh {
  uint64_t Generace = 0;
  size_t Dalsi = 0;  // the next entry to hand out (under the module's lock)
  std::vector<TPolozkaBehu> Polozky;
  TRoztazeniNahledu Roztazeni;
  TGammaLut Gamma{};
  std::atomic<bool>* Koncime = nullptr;
  std::atomic<bool>* VytvarimNahledy = nullptr;
};

struct TOvladaciVlaknoNahledu;

// One thumbnail worker. Its job fields are written under the module's lock: by the controlling
// thread before Udalost is signalled, or by the worker itself when it takes the run's next file
// on finishing one. Hotovo is set back by the worker, under the lock, once its last record is
// complete and no file is left to hand out.
struct TVlaknoNahledu {
  bool Hotovo = true;  // idle: holds no job
  const TBeh* Beh = nullptr;
  size_t IndexSouboru = 0;  // the job's entry of the run
  std::condition_variable Udalost;
  TPracovniPametNahledu Pamet;  // the worker's own
  std::thread Vlakno;

  void Execute(TOvladaciVlaknoNahledu& m);
};

// The controlling thread with the state of the runs and the workers it hands the files to. Every
// field is guarded by `m`.
struct TOvladaciVlaknoNahledu {
  std::mutex m;
  std::condition_variable ridici;     // the controlling thread: a start, an idle worker, the end
  std::condition_variable konecBehu;  // the user-interface thread: a run has ended
  uint64_t generace = 0;              // the last run started
  uint64_t ukoncena = 0;              // the last run ended
  uint64_t zastavena = 0;             // every run up to this one is to stop
  bool konec = false;                 // the threads are being released
  std::shared_ptr<TBeh> beh;          // the latest run
  std::vector<std::unique_ptr<TVlaknoNahledu>> VlaknaNahledu;
  std::thread ovladaci;

  // The controlling thread's body.
  void Execute();
  bool Prerusit(const TBeh& b) const {
    return konec || zastavena >= b.Generace || b.Koncime->load(std::memory_order_relaxed);
  }
  // Gives the run's next file to worker v; false when the run is to stop or every file is out.
  bool Predej(const std::shared_ptr<TBeh>& b, TVlaknoNahledu& v) {
    if (Prerusit(*b) || b->Dalsi >= b->Polozky.size()) return false;
    v.Beh = b.get();
    v.IndexSouboru = b->Dalsi++;
    v.Hotovo = false;
    return true;
  }
  bool VsichniVolni() const {
    return std::all_of(VlaknaNahledu.begin(), VlaknaNahledu.end(), [](const auto& v) { return v->Hotovo; });
  }
};

std::shared_ptr<TOvladaciVlaknoNahledu> OvladaciVlaknoNahledu;  // none while the threads do not exist
std::atomic<uint64_t> g_verze{0};                               // the last VerzeNahledu given

void Zpracuj(const TBeh& b, size_t j, TPracovniPametNahledu& pamet) {
  const TPolozkaBehu& p = b.Polozky[j];
  TStrukturaSouboru& z = *p.Zaznam;
  // Records with samples are only drawn again; the others are read (again).
  if (z.Velikost <= 0) NactiNahledZDisku(p.Cesta, z, pamet);
  VykresliNahled(z, b.Roztazeni, pamet);
  z.VerzeNahledu = ++g_verze;
  z.NahledHotov.store(true, std::memory_order_release);
}

void TVlaknoNahledu::Execute(TOvladaciVlaknoNahledu& m) {
  std::unique_lock<std::mutex> l(m.m);
  for (;;) {
    Udalost.wait(l, [&] { return m.konec || !Hotovo; });
    if (Hotovo) return;  // released with no job held
    const TBeh* b = Beh;
    const size_t j = IndexSouboru;
    l.unlock();
    // While the program closes, jobs are handed back undone.
    if (!b->Koncime->load(std::memory_order_relaxed)) Zpracuj(*b, j, Pamet);
    l.lock();
    // The next file in list order, without a round trip through the controlling thread.
    if (m.beh.get() == b && m.Predej(m.beh, *this)) continue;
    Beh = nullptr;
    Hotovo = true;
    m.ridici.notify_one();
    if (Pamet.Soubor) {
      // Whole frames and camera files are not kept between runs. The work memory is the
      // worker's own, so it goes back after the worker has reported idle and a stop does not
      // wait for it; a job handed over meanwhile is found by the wait at once.
      l.unlock();
      Pamet.UvolniSoubor();
      l.lock();
    }
  }
}

void TOvladaciVlaknoNahledu::Execute() {
  std::unique_lock<std::mutex> l(m);
  uint64_t hotova = 0;
  for (;;) {
    ridici.wait(l, [&] { return konec || generace != hotova; });
    if (generace == hotova) return;  // released, nothing pending
    const std::shared_ptr<TBeh> b = beh;
    hotova = b->Generace;
    // Every worker is idle here: the previous run waited for all of them. The first files go to
    // the workers in index order, each of which then takes the next file in list order as it
    // finishes one, until every file is out or the run is to stop.
    for (const auto& v : VlaknaNahledu) {
      if (!Predej(b, *v)) break;
      v->Udalost.notify_one();
    }
    // A worker finishes the file it holds also when the run is stopped.
    ridici.wait(l, [&] { return VsichniVolni(); });
    ukoncena = b->Generace;
    if (ukoncena == generace) b->VytvarimNahledy->store(false);
    konecBehu.notify_all();
  }
}

// The run has ended (or was stopped and has ended).
bool Skoncil(TOvladaciVlaknoNahledu& m, const TBeh& b) { return m.ukoncena >= b.Generace; }

}  // namespace

TMezeBehuNahledu MezeBehuNahledu(double spodni, double horni, TBitovaHloubka trida) {
  const int64_t s = std::max<int64_t>(0, OrezNaCele<int64_t>(spodni));
  TMezeBehuNahledu v;
  double jmenovatel = 1;
  switch (trida) {
    case bh32:
      v.DolniMez = static_cast<uint64_t>(s) >> 16;
      jmenovatel = horni - spodni;
      v.Meritko = static_cast<float>(4294967295.0 / std::max(1.0, jmenovatel));
      return v;
    case bh16:
      v.DolniMez = static_cast<uint64_t>(s);
      jmenovatel = horni - double(v.DolniMez);
      break;
    case bh8:
      v.DolniMez = static_cast<uint64_t>(s) * 255;
      jmenovatel = horni * 255 - double(v.DolniMez);
      break;
  }
  // !(x >= 1) also catches NaN.
  v.Meritko = static_cast<float>(65535.0 / (jmenovatel >= 1 ? jmenovatel : 1.0));
  return v;
}

const TGammaLut* IHostitelNahledu::Gamma() {
  const TSdilenyStav& s = Sdileny();
  return s.Aplikuj_Korekci ? &s.GammaLut : nullptr;
}

std::chrono::milliseconds IHostitelNahledu::KrokCekani(bool vsechnySoubory) {
  return std::chrono::milliseconds(vsechnySoubory ? 200 : 50);
}

std::atomic<bool>& IHostitelNahledu::Koncime() { return Sdileny().Koncime; }
std::atomic<bool>& IHostitelNahledu::VytvarimNahledy() { return Sdileny().VytvarimNahledy; }

bool BehNahleduAktivni() {
  const std::shared_ptr<TOvladaciVlaknoNahledu> m = OvladaciVlaknoNahledu;
  if (!m) return false;
  std::lock_guard<std::mutex> l(m->m);
  return m->ukoncena != m->generace;
}

void ZastavVytvareniNahledu() {
  const std::shared_ptr<TOvladaciVlaknoNahledu> m = OvladaciVlaknoNahledu;
  if (!m) return;
  std::unique_lock<std::mutex> l(m->m);
  // Marked also when the run has ended already: a SpustVytvareniNahledu still waiting further
  // up the stack then leaves the records alone (the caller may release them next).
  m->zastavena = m->generace;
  if (m->ukoncena == m->generace) return;
  m->ridici.notify_one();
  m->konecBehu.wait(l, [&] { return m->ukoncena == m->generace; });
  m->beh->VytvarimNahledy->store(false);
}

void SpustVytvareniNahledu(int32_t Index, IHostitelNahledu& h) {
  // The module stays alive for this call even when the threads are released from inside it.
  const std::shared_ptr<TOvladaciVlaknoNahledu> m = OvladaciVlaknoNahledu;
  if (!m) return;
  ZastavVytvareniNahledu();

  auto b = std::make_shared<TBeh>();
  const TVstupBehuNahledu vstup = h.VstupBehu();
  const TMezeBehuNahledu meze = MezeBehuNahledu(vstup.SpodniHranice, vstup.HorniHranice, vstup.BitovaHloubka);
  b->Roztazeni.DolniMez = meze.DolniMez;
  b->Roztazeni.Meritko = meze.Meritko;
  b->Roztazeni.Individualne = vstup.Individualne;
  b->Roztazeni.ProcentoMin = vstup.ProcentoMin;
  b->Roztazeni.ProcentoMax = vstup.ProcentoMax;
  if (const TGammaLut* gamma = h.Gamma()) {
    b->Gamma = *gamma;
    b->Roztazeni.Gamma = &b->Gamma;
  }
  b->Koncime = &h.Koncime();
  b->VytvarimNahledy = &h.VytvarimNahledy();
  const size_t souboru = h.PocetSouboru();
  auto pridej = [&](size_t p) {
    if (TStrukturaSouboru* z = h.Zaznam(p)) {
      z->NahledHotov.store(false, std::memory_order_relaxed);
      b->Polozky.push_back({p, z, h.CestaSouboru(p)});
    }
  };
  if (Index < 0) {
    b->Polozky.reserve(souboru);
    for (size_t p = 0; p < souboru; ++p) pridej(p);
  } else if (static_cast<size_t>(Index) < souboru) {
    pridej(static_cast<size_t>(Index));
  }
  const bool vsechny = Index < 0;
  if (vsechny && souboru > 0) h.ZacniPrubeh(static_cast<int32_t>(std::min<size_t>(souboru, INT32_MAX)));

  {
    std::lock_guard<std::mutex> l(m->m);
    b->Generace = ++m->generace;
    b->Roztazeni.Generace = b->Generace;
    m->beh = b;
    if (!b->Polozky.empty()) b->VytvarimNahledy->store(true);
  }
  m->ridici.notify_one();

  const std::chrono::milliseconds krok = h.KrokCekani(vsechny);
  auto posledniPrubeh = THodiny::now();
  std::vector<char> prekresleno(b->Polozky.size(), 0);
  // Stopped by a handler (maybe with the records released): nothing of the run is touched.
  auto zastaven = [&] {
    std::lock_guard<std::mutex> l(m->m);
    return m->zastavena >= b->Generace || m->konec;
  };
  for (;;) {
    bool skoncil;
    {
      std::unique_lock<std::mutex> l(m->m);
      m->konecBehu.wait_for(l, krok, [&] { return Skoncil(*m, *b); });
      skoncil = Skoncil(*m, *b);
    }
    if (zastaven()) break;
    bool nove = false;
    for (size_t i = 0; i < b->Polozky.size(); ++i)
      if (!prekresleno[i] && b->Polozky[i].Zaznam->NahledHotov.load(std::memory_order_acquire)) {
        prekresleno[i] = 1;
        nove = true;
        h.PrekresliNahled(b->Polozky[i].Pozice);
      }
    if (nove) h.ObnovMrizku();
    h.ZpracujZpravy();
    if (zastaven()) break;
    if (vsechny && THodiny::now() - posledniPrubeh >= std::chrono::milliseconds(200)) {
      int32_t hotovo = 0;
      for (const TPolozkaBehu& p : b->Polozky)
        hotovo += p.Zaznam->NahledHotov.load(std::memory_order_acquire);
      h.PosunPrubeh(hotovo);
      h.ZpracujZpravy();
      if (zastaven()) break;
      posledniPrubeh = THodiny::now();
    }
    if (skoncil) break;
  }
  h.ZpracujZpravy();
}

void VytvorVlaknaNahledu(unsigned pocet) {
  UvolniVlaknaNahledu();
  auto m = std::make_shared<TOvladaciVlaknoNahledu>();
  for (unsigned i = 0; i < std::max(1u, pocet); ++i)
    m->VlaknaNahledu.push_back(std::make_unique<TVlaknoNahledu>());
  TOvladaciVlaknoNahledu& mr = *m;
  try {
    for (auto& v : m->VlaknaNahledu) v->Vlakno = std::thread([&mr, w = v.get()] { w->Execute(mr); });
    m->ovladaci = std::thread([&mr] { mr.Execute(); });
  } catch (...) {
    // No thread could be made: join those that were, and report it to the caller.
    {
      std::lock_guard<std::mutex> l(m->m);
      m->konec = true;
    }
    for (auto& v : m->VlaknaNahledu) {
      v->Udalost.notify_all();
      if (v->Vlakno.joinable()) v->Vlakno.join();
    }
    throw;
  }
  OvladaciVlaknoNahledu = std::move(m);
}

void UvolniVlaknaNahledu() {
  const std::shared_ptr<TOvladaciVlaknoNahledu> m = std::move(OvladaciVlaknoNahledu);
  if (!m) return;
  // A run in progress stops at the next hand-out and ends once its workers are idle.
  {
    std::lock_guard<std::mutex> l(m->m);
    m->konec = true;
    m->zastavena = m->generace;
  }
  m->ridici.notify_all();
  m->ovladaci.join();  // ends the run in progress, after its workers are idle
  for (auto& v : m->VlaknaNahledu) {
    {
      std::lock_guard<std::mutex> l(m->m);
      v->Udalost.notify_all();
    }
    v->Vlakno.join();
  }
  std::lock_guard<std::mutex> l(m->m);
  if (m->beh && m->ukoncena != m->generace) m->beh->VytvarimNahledy->store(false);
  m->ukoncena = m->generace;
  m->konecBehu.notify_all();
}
