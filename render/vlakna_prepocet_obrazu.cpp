// The records of the recompute pool and how they run their jobs, the walk over a job's ranges
// and the plane-copy job. The histogram and display jobs are in vlakna_prepocet_zobrazeni.cpp,
// the Bayer job in vlakna_prepocet_bayer.cpp.
#include "render/vlakna_prepocet_obrazu.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "render/geometrie_pohledu.h"
#include "render/prepocet_spolecne.h"
#include "render/vlakna_prekreslovani_prumerovanim.h"

using namespace prepocet;

// ---- Walking a job's ranges -----------------------------------------------------------------

bool prepocet::RozsahVeVzorcich(const TVstupUlohy& v) {
  if (!PlatnyTyp(v.TypDat)) return false;
  if (v.TypDat == rdU64) return true;  // nothing of the buffer is read
  if (!v.Kusy && v.KonecPrvku <= v.PrvniPrvek) return true;
  const TInfoTypu& info = InfoTypu(v.TypDat);
  const uint64_t prvku = v.Data.size() / (uint64_t(info.BajtuNaVzorek) * (info.Barevny ? 3 : 1));
  return (v.Kusy ? v.Kusy->Celkem : v.KonecPrvku) <= prvku;
}

bool prepocet::VystupPlatny(const TVystupPixelu& v, uint32_t sirka) {
  if (sirka == 0 || !v.Pixely || v.PixeluNaRadek < sirka) return false;
  const TVystupPixelu::TZmenseni& z = v.Zmenseni;
  if (z.Faktor < 2) return true;
  if (!z.Cil || z.Sirka > sirka / z.Faktor || z.PixeluNaRadek < z.Sirka) return false;
  const TVystupPixelu::TZmenseni::TVyrez& c = z.Vyrez;
  return !c.Cil || (c.Sloupce && c.PrvniRadek && c.PixeluNaRadek >= c.Sirka);
}

TUseky::TUseky(const TVstupUlohy& vstup, const TVystupPixelu& vystup, uint64_t sirka,
               std::vector<uint32_t>& soucty)
    : vstup_(vstup), vystup_(&vystup), sirka_(sirka) {
  const TVystupPixelu::TZmenseni& z = vystup.Zmenseni;
  if (z.Faktor > 1 && sirka > 0) {
    faktor_ = z.Faktor;
    soucty.resize(std::max(soucty.size(), 2 * size_t(z.Sirka) * faktor_));
    soucty_ = soucty.data();
  }
}

bool TUseky::Dalsi() {
  if (skupina_) {
    Zmensi();
    if (po_ < konecKusu_) {
      od_ = po_;
      po_ = std::min(konecKusu_, od_ + faktor_ * sirka_);
      return true;
    }
  }
  if (!DalsiKus()) return false;
  skupina_ = faktor_ > 1;
  po_ = skupina_ ? std::min(konecKusu_, od_ + faktor_ * sirka_) : konecKusu_;
  return true;
}

// The next range that holds anything: from od_ to konecKusu_.
bool TUseky::DalsiKus() {
  TKusyPrepoctu* k = vstup_.Kusy;
  if (!k) {
    if (std::exchange(vlastni_, true) || vstup_.KonecPrvku <= vstup_.PrvniPrvek) return false;
    od_ = vstup_.PrvniPrvek;
    konecKusu_ = vstup_.KonecPrvku;
    return true;
  }
  const uint64_t i = k->Dalsi.fetch_add(1, std::memory_order_relaxed);
  if (k->Kus == 0 || i >= (k->Celkem + k->Kus - 1) / k->Kus) return false;
  od_ = i * k->Kus;
  konecKusu_ = std::min(k->Celkem, od_ + k->Kus);
  return true;
}

// Averages the group of rows just written when it is a whole group of the reduction, and
// stretches the cut-out rows that take the reduced row.
void TUseky::Zmensi() const {
  const TVystupPixelu& v = *vystup_;
  const TVystupPixelu::TZmenseni& z = v.Zmenseni;
  const uint64_t w = sirka_, f = faktor_, y = od_ / w;
  if (od_ % w != 0 || po_ - od_ != f * w || y % f != 0 || y / f >= z.Vyska || z.Sirka == 0) return;
  TVlaknoPrepoctuPrumerovanim p;
  p.ZbyvaRadku = 1;
  p.SirkaCile = int32_t(z.Sirka);
  p.SirkaZdroje = int32_t(w);
  p.DoplnekZdroje = int32_t(v.PixeluNaRadek - w);
  p.Faktor = uint8_t(f);
  p.Zdroj = v.Pixely + y * v.PixeluNaRadek;
  p.Cil = z.Cil + y / f * z.PixeluNaRadek;
  p.Soucty = soucty_;
  const uint32_t* radek = p.Cil;
  p.Proved();
  const TVystupPixelu::TZmenseni::TVyrez& c = z.Vyrez;
  if (!c.Cil) return;
  // The cut-out rows that take this reduced row: the first picked from it, the others copied.
  const int32_t od = c.PrvniRadek[y / f], po = c.PrvniRadek[y / f + 1];
  if (od >= po) return;
  uint32_t* prvni = c.Cil + uint64_t(od) * c.PixeluNaRadek;
  VyberSloupce(radek, int32_t(z.Sirka), c.Sloupce, int32_t(c.Sirka), prvni);
  for (int32_t r = od + 1; r < po; ++r)
    std::memcpy(c.Cil + uint64_t(r) * c.PixeluNaRadek, prvni, size_t(c.Sirka) * sizeof(uint32_t));
}

// ---- The plane-copy job ---------------------------------------------------------------------

namespace {

template <TReprezentaceDat K>
void KopirujRoviny(const TUlohaRovin& u, TVlaknoPrepoctu&) {
  constexpr size_t b = BajtuVzorku<K>;
  const uint8_t* data = u.Vstup.Data.data();
  for (TUseky useky(u.Vstup); useky.Dalsi();) {
    const uint64_t od = useky.Od(), n = useky.Po() - od;
    if constexpr (TTyp<K>::Kanalu == 1) {
      std::memcpy(static_cast<uint8_t*>(u.Roviny[0]) + od * b, data + od * b, n * b);
    } else {
      uint8_t* r[3];
      for (int c = 0; c < 3; ++c) r[c] = static_cast<uint8_t*>(u.Roviny[c]) + od * b;
      const uint8_t* p = data + od * 3 * b;
      for (uint64_t i = 0; i < n; ++i, p += 3 * b)
        for (int c = 0; c < 3; ++c) std::memcpy(r[c] + i * b, p + c * b, b);
    }
  }
}

void NicNekopiruj(const TUlohaRovin&, TVlaknoPrepoctu&) {}

}  // namespace

bool TUlohaRovin::Priprav() {
  Beh = nullptr;
  if (!RozsahVeVzorcich(Vstup)) return false;
  PodleTypu(Vstup.TypDat, [&](auto k) {
    constexpr TReprezentaceDat K = decltype(k)::value;
    if constexpr (K == rdU64) {
      Beh = &NicNekopiruj;  // no job reads or writes anything of unsigned 64-bit data
    } else {
      for (int c = 0; c < TTyp<K>::Kanalu; ++c)
        if (!Roviny[c]) return;
      Beh = &KopirujRoviny<K>;
    }
  });
  return Beh != nullptr;
}

// ---- The records ----------------------------------------------------------------------------

THistogramyDat NoveHistogramyDat() {
  THistogramyDat h;
  for (auto& k : h) k.assign(BinuHistogramuDat, 0);
  return h;
}

TVlaknoPrepoctu::TVlaknoPrepoctu() : HistogramDat(NoveHistogramyDat()) {}

namespace {

// Runs a record's job: its results zeroed, then its routine; false when it has none.
struct TProvedeni {
  TVlaknoPrepoctu& r;

  bool operator()(std::monostate) const {
    r.Pracovni.DatoveKanaly = 1;
    return false;
  }
  bool operator()(TUlohaHistogramu& u) const { return Spust(u); }
  bool operator()(TUlohaRovin& u) const { return Spust(u); }
  bool operator()(TUlohaZobrazeni& u) const {
    for (auto& h : u.HistogramVystupu) h.fill(0);
    return Spust(u);
  }
  bool operator()(TUlohaBayer& u) const {
    for (auto& h : u.HistogramVystupu) h.fill(0);
    for (auto& k : u.PoctyBayer) k.fill(0);
    return Spust(u);
  }
  template <class U>
  bool Spust(U& u) const {
    const TReprezentaceDat t = u.Vstup.TypDat;
    r.Pracovni.DatoveKanaly = PlatnyTyp(t) && InfoTypu(t).Barevny ? 3 : 1;
    if (!u.Beh) return false;
    u.Beh(u, r);
    return true;
  }
};

std::vector<TVlaknoPrepoctu> g_ulohy;

}  // namespace

void TVlaknoPrepoctu::Proved() {
  // Only the bins the previous job could have counted into need clearing.
  for (int c = 0; c < Pracovni.DatoveKanaly; ++c) {
    const size_t po = std::min<size_t>(DatDo, HistogramDat[c].size());
    if (DatOd < po) std::fill(HistogramDat[c].begin() + DatOd, HistogramDat[c].begin() + po, 0);
  }
  DatOd = DatDo = 0;
  Chyba = !std::visit(TProvedeni{*this}, Uloha);
}

// ---- The pool -------------------------------------------------------------------------------

std::span<TVlaknoPrepoctu> UlohyPrepoctu() { return g_ulohy; }

void VytvorUlohyPrepoctu(unsigned pocet) {
  g_ulohy.clear();
  g_ulohy.resize(pocet);
}

void UvolniUlohyPrepoctu() { std::vector<TVlaknoPrepoctu>().swap(g_ulohy); }

void SpustPrepocet(TFondVlaken& fond, std::span<TVlaknoPrepoctu> ulohy) {
  // Forgets the shared tables and the pieces on every way out: the tables belong to the
  // records that made them, the pieces to the caller.
  struct TZapomen {
    std::span<TVlaknoPrepoctu> ulohy;
    ~TZapomen() {
      for (TVlaknoPrepoctu& u : ulohy) {
        u.Pracovni.SdileneUrovne = nullptr;
        std::visit(
            [](auto& j) {
              if constexpr (!std::is_same_v<std::decay_t<decltype(j)>, std::monostate>)
                j.Vstup.Kusy = nullptr;
            },
            u.Uloha);
      }
    }
  } zapomen{ulohy};
  SdilejUrovne(ulohy);
  const size_t n = ulohy.size();
  fond.Spust([&](unsigned i) {
    if (i < n) ulohy[i].Proved();
  });
}
