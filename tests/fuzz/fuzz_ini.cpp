// INI text: any input is written back unchanged, and a key written into it reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TIniSoubor ini;
  ini.NastavText(text);
  if (ini.Text() != text) std::abort();
  (void)ini.CtiFloat("nastaveni", "gamma", 2.2);
  (void)ini.CtiBool("okno", "maximalizovano", false);
  ini.ZapisText("nastaveni", "gamma", "1.8");
  ini.ZapisText("RAZENI", "seznam", "A;B\nC");
  TIniSoubor znovu;
  znovu.NastavText(ini.Text());
  if (znovu.CtiText("nastaveni", "gamma", "") != "1.8") std::abort();
  if (znovu.CtiText("RAZENI", "seznam", "") != "A;B C") std::abort();
  return 0;
}
