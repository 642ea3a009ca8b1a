/*
 * Loads LibRaw at run time with dlopen and fills the global table LibRaw with its entry points.
 * PodporaRaw is true only when every entry point listed in VolaneVstupyNalezeny was found.
 * NactiLibRaw keeps the first name that opens, and UvolniLibRaw clears the table and the flag
 * before closing the library. PouzijLibRawFunkce installs a table the caller supplies, with no
 * library handle. The deleters call through the table and skip any entry that is null.
 */
#include "formats/libraw.h"

#include <dlfcn.h>

TLibRawFunkce LibRaw;
bool PodporaRaw = false;

namespace {
void* g_knihovna = nullptr;
std::string g_jmeno;

// Counts the entries of the KELVORA_LIBRAW_VSTUPY list; the static_assert stops the build if that
// count changes.
constexpr int PocetVstupu = 0
#define KELVORA_LIBRAW_POCET(jmeno, vysledek, parametry) +1
    KELVORA_LIBRAW_VSTUPY(KELVORA_LIBRAW_POCET)
#undef KELVORA_LIBRAW_POCET
    ;
static_assert(PocetVstupu == 47);

// A symbol the library lacks is left null. The progress handler is looked up on its own.
void NajdiVstupy(void* knihovna, TLibRawFunkce& f) {
#define KELVORA_LIBRAW_NAJDI(jmeno, vysledek, parametry) \
  f.jmeno = reinterpret_cast<decltype(f.jmeno)>(dlsym(knihovna, #jmeno));
  KELVORA_LIBRAW_VSTUPY(KELVORA_LIBRAW_NAJDI)
#undef KELVORA_LIBRAW_NAJDI
  f.libraw_set_progress_handler = reinterpret_cast<decltype(f.libraw_set_progress_handler)>(
      dlsym(knihovna, "libraw_set_progress_handler"));
}
}  // namespace

std::vector<std::string> JmenaKnihovnyLibRaw() {
  std::vector<std::string> jmena{"libraw_r.so", "libraw.so"};
  // Bare names first, then versions 99 down to 1, with the "_r" name before the plain one at each
  // number.
  for (int n = 99; n >= 1; --n) {
    jmena.push_back("libraw_r.so." + std::to_string(n));
    jmena.push_back("libraw.so." + std::to_string(n));
  }
  return jmena;
}

bool VolaneVstupyNalezeny(const TLibRawFunkce& f) {
  return f.libraw_init && f.libraw_open_buffer && f.libraw_unpack && f.libraw_unpack_thumb &&
         f.libraw_dcraw_process && f.libraw_dcraw_make_mem_image && f.libraw_dcraw_make_mem_thumb &&
         f.libraw_dcraw_clear_mem && f.libraw_set_output_bps && f.libraw_set_no_auto_bright &&
         f.libraw_set_output_color && f.libraw_free_image && f.libraw_close && f.libraw_version &&
         f.libraw_versionNumber;
}

bool NactiLibRaw(const std::vector<std::string>& jmena) {
  UvolniLibRaw();
  for (const std::string& jmeno : jmena) {
    // RTLD_NODELETE keeps the library mapped even after dlclose.
    void* h = dlopen(jmeno.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!h) continue;
    g_knihovna = h;
    g_jmeno = jmeno;
    break;
  }
  if (!g_knihovna) return false;
  TLibRawFunkce f;
  NajdiVstupy(g_knihovna, f);
  LibRaw = f;
  PodporaRaw = VolaneVstupyNalezeny(LibRaw);
  return PodporaRaw;
}

void UvolniLibRaw() {
  LibRaw = TLibRawFunkce{};
  PodporaRaw = false;  // no call can reach a cleared entry point
  if (g_knihovna) dlclose(g_knihovna);
  g_knihovna = nullptr;
  g_jmeno.clear();
}

// Sets no handle or name, so NactenaKnihovnaLibRaw gives an empty name afterwards.
void PouzijLibRawFunkce(const TLibRawFunkce& funkce) {
  UvolniLibRaw();
  LibRaw = funkce;
  PodporaRaw = VolaneVstupyNalezeny(LibRaw);
}

const std::string& NactenaKnihovnaLibRaw() { return g_jmeno; }

std::string VerzeLibRaw() {
  if (!PodporaRaw) return {};
  const char* v = LibRaw.libraw_version();
  return v ? v : "";
}

int CisloVerzeLibRaw() { return PodporaRaw ? LibRaw.libraw_versionNumber() : 0; }

void TLibRawZavri::operator()(libraw_data_t* h) const {
  if (!h) return;
  // The image is freed before the handle is closed.
  if (LibRaw.libraw_free_image) LibRaw.libraw_free_image(h);
  if (LibRaw.libraw_close) LibRaw.libraw_close(h);
}

void TLibRawUvolniObraz::operator()(libraw_processed_image_t* o) const {
  if (o && LibRaw.libraw_dcraw_clear_mem) LibRaw.libraw_dcraw_clear_mem(o);
}
