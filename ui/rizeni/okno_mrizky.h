// What the thumbnail grid (ui/panely/mrizka_nahledu) needs of the viewer, which implements it.
// User-interface thread only.
#pragma once

#include <QString>
#include <cstddef>

#include "common/definice.h"

class IOknoMrizky {
 public:
  virtual ~IOknoMrizky() = default;
  // The file list: the number of listed files, and for a list position its record and name.
  virtual size_t PocetSouboru() const = 0;
  virtual TStrukturaSouboru* Zaznam(size_t pozice) = 0;
  virtual QString JmenoSouboru(size_t pozice) const = 0;
  // The list's selection: its current entry (-1 none); making an entry the current one,
  // selected; whether an entry is selected; selecting or deselecting an entry; deselecting
  // every entry. The grid's own changes load nothing by themselves.
  virtual int AktualniPolozka() const = 0;
  virtual void NastavAktualniPolozku(int pozice) = 0;
  virtual bool JeVybrana(int pozice) const = 0;
  virtual void VyberPolozku(int pozice, bool vybrana) = 0;
  virtual void ZrusVyberPolozek() = 0;
  // The list position of the file loaded into the main window (-1 none), and loading the
  // file of a list position into it.
  virtual int IndexAktualnihoSouboru() const = 0;
  virtual void NactiSoubor(int pozice) = 0;
  // The switch between the grid and the single image (a double click goes back).
  virtual void PrepniNahledy() = 0;
  // The grid was laid out in `sloupcu` columns.
  virtual void MrizkaRozlozena(int sloupcu) { (void)sloupcu; }
};
