// The camera-file branch of the load: the embedded preview or the full decode, the EXIF turn,
// and the switch between the two modes.
#include <cstdio>

#include "common/jazyk.h"
#include "formats/nacti_raw.h"
#include "render/definice_vlaken.h"
#include "render/rotace.h"
#include "ui/hlavni.h"

uint8_t Tfrm_hlavni::NactiKameru(const std::string& cesta, uint32_t& sirka, uint32_t& vyska) {
  TNactenyObraz vysledek;
  NactiRawSoubor(vysledek, cesta, Prubeh, vlParametry, rbNahled->isChecked());
  if (const std::string chyba = TextChybyRaw(vysledek); !chyba.empty()) {
    if (OknoZpravy)
      OknoZpravy->Zobraz(chyba, STR_CHYBA, 0);
    else
      std::fprintf(stderr, "kelvora: %s\n", chyba.c_str());
  }
  if (!vysledek.Nacteno()) return KodChyby(vysledek.Stav);

  PrevezmiNactenyObraz(vysledek, tosRaw, sirka, vyska);
  mi_Editor->setEnabled(false);  // only FITS files have an editable header
  return 0;
}

void Tfrm_hlavni::OtocPodleExifu(uint32_t& sirka, uint32_t& vyska) {
  const TSdilenyStav& s = Sdileny();
  const uint8_t orientace = s.JPG_Orientace;
  if (orientace != 6 && orientace != 8) return;
  TStavObrazu& z = Zobrazeny;
  if (!RotaceMozna(z.TypOtevrenehoSouboru, s.SouborNelzeNacist, z.TypDatObrazu, z.DataObrazu, sirka, vyska))
    return;
  // The reverse of the turn that EXIF asks for to show the picture upright.
  const TSmerRotace smer = orientace == 6 ? srDoleva : srDoprava;
  if (RotujData(z.DataObrazu, sirka, vyska, VelikostPixelu(z.TypDatObrazu), smer,
                VlaknaVytvorena() ? &VlaknaPrepoctu() : nullptr))
    VystupniBitmapa.Nastav(static_cast<int32_t>(sirka), static_cast<int32_t>(vyska));
}

void Tfrm_hlavni::ZmenTypRawDat() {
  TSdilenyStav& s = Sdileny();
  if (Zobrazeny.TypOtevrenehoSouboru != tosRaw || SeznamSouboru->count() == 0) return;
  if (s.Koncime || s.NacitamSoubor || Zobrazeny.NactiSouborBezi) return;
  if (IndexAktualnihoSouboru < 0 || static_cast<size_t>(IndexAktualnihoSouboru) >= s.VnitrniSeznam.size())
    return;
  const TSoubor& soubor = s.VnitrniSeznam[static_cast<size_t>(IndexAktualnihoSouboru)];
  // The cached statistics belong to the other decoding.
  if (soubor.Index < s.StrukturaSeznamu.size()) s.StrukturaSeznamu[soubor.Index].MedianZnam = {};
  const std::string jmeno = soubor.Jmeno;  // the load lets pending messages run
  NactiSoubor(jmeno, Zobrazeny.SirkaObrazu, Zobrazeny.VyskaObrazu);
}
