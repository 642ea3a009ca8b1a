// Temporary stand-in for the interface texts until the language module lands.
#pragma once
#include <string>
// Each inline variable is one modifiable string shared by every file that includes this header;
// STR_NAZEV becomes the main window's title.
inline std::string STR_NAZEV = "Kelvora";
inline std::string STR_CHYBA_SOUBORU = "Soubor je poškozený nebo má nepodporovaný formát!";
inline std::string STR_CHYBI_LIBRAW = "Nenalezena knihovna LibRAW";
inline std::string STR_NELZE_PRECIST = "Soubor nelze načíst";
inline std::string STR_SOUBOR_OBSAHUJE_ROZSIRENA_DATA = "Soubor obsahuje rozšířená data";
inline std::string STR_ROZLISENI = "Rozlišení";
// TextDatovehoTypu appends this or STR_CELOCISELNY to the depth text.
inline std::string STR_DESETINNY = "desetinný";
inline std::string STR_CELOCISELNY = "celočíselný";
inline std::string STR_PREPOCET = "Přepočet dat";
inline std::string STR_NACTENI = "Načtení dat";
inline std::string STR_PREKRESLENI = "Překreslení";
inline std::string STR_POCET_SOUBORU = "Počet souborů";
