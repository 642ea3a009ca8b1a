/*
 * Reads SER video files: opening reads the fixed 178-byte little-endian header, checks it,
 * optionally writes its fields into a key-value table, and derives the frame size, pixel kind and
 * frame counts that later calls rely on. Frame reads compute each frame's offset from that stored
 * size and copy it raw into the caller's buffer, in one read or in pieces with progress steps. The
 * row keys come from a replaceable text source held in an atomic function pointer, with built-in
 * English texts as the fallback. RozmerSnimku rechecks the stored sides against the stored frame
 * size before a caller allocates.
 */
#include "formats/SER_format.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <string_view>

#include "common/pomocne_fce.h"

namespace {

// Texts 125..135 in English.
constexpr const char* AnglickeTexty[] = {"Capture program", "SER ID",           "Width",       "Height",
                                         "Frames count",    "Data format",      "Color depth", "Observer",
                                         "Instrument",      "Telescope / lens", "Time"};

// Maps 125..135 onto the array by offset, so 130 gives index 5, "Data format"; any other number
// gives an empty string.
const char* AnglickyText(int cislo) { return cislo >= 125 && cislo <= 135 ? AnglickeTexty[cislo - 125] : ""; }

// Holds the current text source; it starts at the English table and is swapped only through
// NastavTextyHlavickySer.
std::atomic<TTextRozhrani> g_texty{&AnglickyText};

std::string Text(int cislo) {
  const char* t = g_texty.load(std::memory_order_relaxed)(cislo);
  // A null or empty text from the installed source falls back to English, so a row key for
  // 125..135 is never empty.
  return t && *t ? t : AnglickyText(cislo);
}

int32_t CtiI32(const uint8_t* p) {
  // Assembles the bytes lowest first whatever the host's order; for example the bytes 0x80 0x02
  // 0x00 0x00 give 640.
  const uint32_t u = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  return static_cast<int32_t>(u);
}

int64_t CtiI64(const uint8_t* p) {
  uint64_t u = 0;
  // Walks from the last byte down, shifting each time, so p[0] ends up as the lowest byte,
  // matching the little-endian header.
  for (int i = 7; i >= 0; --i) u = u << 8 | p[i];
  return static_cast<int64_t>(u);
}

// A character field up to its first zero byte (the whole field when there is none).
std::string_view Znaky(const uint8_t* p, size_t delka) {
  const void* nula = std::memchr(p, 0, delka);
  // The search is bounded by the field length, so a field with no zero byte is taken whole and
  // nothing past it is read.
  const size_t n = nula ? static_cast<size_t>(static_cast<const uint8_t*>(nula) - p) : delka;
  return {reinterpret_cast<const char*>(p), n};
}

// Only ColorID 100 and 101 count as three-channel data; every other value is read as
// single-channel.
bool JeBarevny(int32_t colorId) { return colorId == 100 || colorId == 101; }

}  // namespace

// Passing null restores the English table.
void NastavTextyHlavickySer(TTextRozhrani zdroj) { g_texty.store(zdroj ? zdroj : &AnglickyText); }

uint64_t TSERsoubor::OtevriSerSoubor(const std::string& cesta, IKeyValueTable* tabulka) {
  // Closing first and zeroing the counts means any early return below leaves the reader closed
  // with PocetSnimku() at 0.
  ZavriSerSoubor();
  pocetSnimku_ = 0;
  pocetCelych_ = 0;
  if (proud_.Otevri(cesta) != TCtenySoubor::Vysledek::Ok) return 0;
  const uint64_t velikostSouboru = proud_.Velikost();
  std::array<uint8_t, VelikostHlavickySer> h{};
  // The file must be strictly larger than the header, so a header-only file is refused, as is a
  // failed header read.
  if (velikostSouboru <= VelikostHlavickySer || !proud_.Cti(0, h.data(), h.size())) {
    ZavriSerSoubor();
    return 0;
  }

  const uint8_t* p = h.data();
  const std::string_view fileId = Znaky(p + 0, 14);
  const int32_t luId = CtiI32(p + 14);
  const int32_t colorId = CtiI32(p + 18);
  const int32_t littleEndian = CtiI32(p + 22);
  const int32_t sirka = CtiI32(p + 26);
  const int32_t vyska = CtiI32(p + 30);
  const int32_t hloubka = CtiI32(p + 34);
  const int32_t pocet = CtiI32(p + 38);
  const std::string_view pozorovatel = Znaky(p + 42, 40);
  const std::string_view pristroj = Znaky(p + 82, 40);
  const std::string_view dalekohled = Znaky(p + 122, 40);
  const int64_t cas = CtiI64(p + 162);
  const int64_t casUtc = CtiI64(p + 170);

  // These checks run before the table is touched, so only these refusals leave the table as it
  // was.
  if (sirka < 0 || vyska < 0 || colorId < 0 || colorId > 101) {
    ZavriSerSoubor();
    return 0;
  }

  // A depth up to 8 bits takes one byte per sample, anything above two; a depth outside 1..16 is
  // still classified here and refused further down.
  const uint64_t bajtu = hloubka <= 8 ? 1 : 2;
  uint64_t pixelu = 0;
  uint64_t velikost = 0;
  // Worked case: 640 x 480 colour at depth 12 gives 307200 pixels x (2 x 3) = 1843200 bytes per
  // frame; an overflow leaves rozmerOk false, refused below.
  const bool rozmerOk = NasobBezpecne(uint64_t(sirka), uint64_t(vyska), pixelu) &&
                        NasobBezpecne(pixelu, bajtu * (JeBarevny(colorId) ? 3 : 1), velikost);
  pocetPixelu_ = pixelu;
  velikostSnimku_ = velikost;
  // A side above 65535 is stored as 0, which makes RozmerSnimku refuse the frames.
  sirka_ = sirka <= 65535 ? uint32_t(sirka) : 0;
  vyska_ = vyska <= 65535 ? uint32_t(vyska) : 0;

  // The rows are written before the remaining checks, so a file refused below still shows its
  // header.
  if (tabulka) {
    tabulka->Vyprazdni();
    tabulka->PridejRadek(Text(125), fileId);
    tabulka->PridejRadek(Text(126), std::to_string(luId));
    tabulka->PridejRadek(Text(130), std::to_string(colorId));
    tabulka->PridejRadek("Endian", std::to_string(littleEndian));
    tabulka->PridejRadek(Text(127), std::to_string(sirka));
    tabulka->PridejRadek(Text(128), std::to_string(vyska));
    tabulka->PridejRadek(Text(131), std::to_string(hloubka));
    tabulka->PridejRadek(Text(129), std::to_string(pocet));
    tabulka->PridejRadek(Text(132), pozorovatel);
    tabulka->PridejRadek(Text(133), pristroj);
    tabulka->PridejRadek(Text(134), dalekohled);
    tabulka->PridejRadek(Text(135), std::to_string(cas));
    tabulka->PridejRadek(Text(135) + " (UTC)", std::to_string(casUtc));
  }

  // Listed colour layouts are RGB/BGR; every other ColorID (mono, CFA and unlisted) is read
  // as mono data of its depth, so the frame size always matches the kind.
  if (JeBarevny(colorId))
    typDat_ = bajtu == 1 ? rdRGB8 : rdRGB16;
  else
    typDat_ = bajtu == 1 ? rdU8 : rdU16;

  // Frame i lies at 178 + i x size; frame 0 must be in the file.
  uint64_t konecPrvniho = 0;
  // Depth, sides and frame count are nonzero past this check, so velikost is nonzero and the
  // division below is defined.
  if (hloubka < 1 || hloubka > 16 || sirka == 0 || vyska == 0 || !rozmerOk || pocet <= 0 ||
      !SectiBezpecne(VelikostHlavickySer, velikost, konecPrvniho) || konecPrvniho > velikostSouboru) {
    ZavriSerSoubor();
    return 0;
  }
  pocetSnimku_ = uint64_t(pocet);
  // Counts frames wholly present: a file of 178 + 2.5 x size with FrameCount 10 gives 2 whole
  // frames but still returns 10.
  pocetCelych_ = std::min(pocetSnimku_, (velikostSouboru - VelikostHlavickySer) / velikost);
  return pocetSnimku_;
}

bool TSERsoubor::NactiSerSnimek(uint64_t index, void* buffer, size_t kapacita, IProgress* kroky) {
  // These refusals happen before any reading, so the buffer stays untouched.
  if (!proud_.Otevreny() || index >= pocetSnimku_ || buffer == nullptr || kapacita < velikostSnimku_)
    return false;
  uint64_t posun = 0;
  uint64_t pozice = 0;
  uint64_t konec = 0;
  // Frame i starts at 178 + i x size; each step is overflow-checked, and the end is compared with
  // the file size as it stands now.
  if (!NasobBezpecne(index, velikostSnimku_, posun) || !SectiBezpecne(VelikostHlavickySer, posun, pozice) ||
      !SectiBezpecne(pozice, velikostSnimku_, konec) || konec > proud_.Velikost())
    return false;
  // Fits in size_t because kapacita, itself a size_t, was checked to be at least velikostSnimku_.
  const auto delka = static_cast<size_t>(velikostSnimku_);
  if (!kroky) return proud_.Cti(pozice, buffer, delka);
  // The callback reports the bytes of this frame read so far together with the frame's full
  // length.
  return proud_.CtiPoKusech(pozice, buffer, delka,
                            [&](uint64_t precteno) { kroky->KrokCteni(precteno, delka); });
}

// Only the stream is closed; the sizes and counts keep their values, and reads fail on the
// Otevreny() check.
void TSERsoubor::ZavriSerSoubor() { proud_.Zavri(); }

bool TSERsoubor::RozmerSnimku(TRozmerSnimkuSer& rozmer) const {
  rozmer = TRozmerSnimkuSer{};
  if (pocetSnimku_ == 0 || sirka_ == 0 || vyska_ == 0) return false;
  uint64_t pixelu = 0, bajtu = 0;
  // Pixels must match the stored count and the kind's pixel size times pixels must equal the
  // stored frame size; the SIZE_MAX check makes sure one frame can be allocated on this host.
  if (!NasobBezpecne(sirka_, vyska_, pixelu) || pixelu != pocetPixelu_ ||
      !NasobBezpecne(pixelu, VelikostPixelu(typDat_), bajtu) || bajtu != velikostSnimku_ || bajtu > SIZE_MAX)
    return false;
  rozmer = {sirka_, vyska_, pixelu, bajtu, typDat_};
  return true;
}
