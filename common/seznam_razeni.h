// The preferred order of header keys: its stored form in the settings file (section "RAZENI",
// key "seznam": the keys joined with ";"), and the reordering of a key/value table by it.
// User-interface thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/ini.h"

inline constexpr std::string_view SekceRazeni = "RAZENI";
inline constexpr std::string_view KlicRazeni = "seznam";

// The longest text one key or one reordered cell holds, in bytes (cut at a character boundary).
inline constexpr size_t MaxDelkaPolozkyRazeni = 255;

// The keys of a stored text: every ";" ends a key (so ";;" gives an empty one); the text after
// the last ";" is a key when it is not empty. Keys are not trimmed.
std::vector<std::string> RozdelSeznamRazeni(std::string_view text);
// The stored text: the keys joined with ";", nothing after the last.
std::string SpojSeznamRazeni(const std::vector<std::string>& klice);

// The list from the settings in `ini` (empty when the section or key is missing).
std::vector<std::string> NactiSeznamRazeni(const TIniSoubor& ini);
// Writes the list into the settings file at `cesta` at once, leaving the rest of the file as
// it is. A file that exists but cannot be read is not replaced. False with the reason on failure.
bool UlozSeznamRazeni(const std::string& cesta, const std::vector<std::string>& klice, std::string& chyba);

class TTabulkaHodnot;

// Moves the first row of each preferred key, in the list's order and each once, to the top;
// the other rows follow in their previous order. With an empty list or table nothing changes;
// otherwise every key and value is cut to MaxDelkaPolozkyRazeni bytes.
void SeradParametry(TTabulkaHodnot& tabulka, const std::vector<std::string>& priorita);

// `text` cut to at most `bajtu` bytes without splitting a UTF-8 character.
std::string_view OrizniUtf8(std::string_view text, size_t bajtu);
