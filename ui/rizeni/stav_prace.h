// The one busy state of the main window, and the requests it holds back.
//
// Work is marked for its whole length by holding a TDrzeni: a load, a render, a quarter turn,
// an automatic stretch, a median, a folder read. Each of these lets the toolkit process
// pending messages, so a user's request can arrive in the middle of it. A handler that finds
// the window busy hands its request to Odloz instead of acting: the latest request of a kind
// replaces the one before it, and what is held back runs, in the order it arrived, once the
// last work has ended. A request that belongs to the shown image (a turn, a stretch) checks
// TZobrazenyObraz::Cislo when it runs, so it acts on the image it was asked for or not at all.
//
// The operations themselves (NactiSoubor, the render, the turns) refuse while busy; only the
// handlers that react to the user hold requests back. User-interface thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

enum class TPrace : uint8_t {
  Nacitani,       // a file loads (NacitamSoubor)
  Vykreslovani,   // the render writes the display bitmap (PrepocitavamObraz)
  Otaceni,        // a turn or mirror rewrites the sample buffer
  Roztazeni,      // the automatic stretch
  Median,         // the statistics read the sample buffer
  CteniAdresare,  // a folder is read and its list filled
  OknoHlavicky,   // the sort-order window or the header editor is open (a save lets messages run)
  Presouvani,     // files are moved aside (a deletion, the bulk-deletion window)
};
inline constexpr size_t PocetPraci = 8;

enum class TPozadavek : uint8_t {
  Vyber,        // a file chosen in the list
  Adresar,      // a folder to read (open dialog, dropped files, reload)
  Razeni,       // a change of the list's order
  PoradiKlicu,  // the sort-order window of the header keys to open
  Editor,       // the header editor to open
  RezimKamery,  // the camera file's preview or full decode
  Otoceni,      // a turn or mirror of the shown image
  Roztazeni,    // the automatic stretch of the shown image
  Vykresleni,   // a render after a change of a control
  Median,       // the statistics of the shown image
  Prezentace,   // the slideshow's step
  SnimekSer,    // the SER player's frame or step
  Ulozeni,      // a JPEG export of the shown image
  Klavesa,      // a held navigation key
  Zavreni,      // closing the window
  PrepnutiNahledu,  // the switch between the single image and the thumbnail grid
  BehNahledu,       // every thumbnail made anew (the grid's stretch radios)
  Malovani,         // the view painted again after work that held its paint back
  MalovaniOkna,     // the window's repaint pass, held while work ran
  OProgramu,        // the about box to open (F1)
};

class TStavPrace {
 public:
  // Marks one piece of work while it lives. Movable, not copyable.
  class TDrzeni {
   public:
    TDrzeni() = default;
    TDrzeni(TDrzeni&& o) noexcept : stav_(std::exchange(o.stav_, nullptr)), prace_(o.prace_) {}
    TDrzeni& operator=(TDrzeni&& o) noexcept {
      if (this != &o) {
        Uvolni();
        stav_ = std::exchange(o.stav_, nullptr);
        prace_ = o.prace_;
      }
      return *this;
    }
    ~TDrzeni() { Uvolni(); }
    // Ends the work early (the destructor then does nothing).
    void Uvolni();

   private:
    friend class TStavPrace;
    TDrzeni(TStavPrace* s, TPrace p) : stav_(s), prace_(p) {}
    TStavPrace* stav_ = nullptr;
    TPrace prace_ = TPrace::Nacitani;
  };

  [[nodiscard]] TDrzeni Zacni(TPrace prace);
  bool Zaneprazdneno() const;
  bool Bezi(TPrace prace) const { return bezi_[static_cast<size_t>(prace)] > 0; }
  // The shown image is in use: a load, a render, a turn, a stretch or a median runs (a folder
  // read alone leaves it free for the load it starts).
  bool ObrazSePouziva() const;

  // Holds a request back until the window is idle; an earlier request of the same kind is
  // dropped. A request for closing the window goes before all others and drops them.
  void Odloz(TPozadavek druh, std::function<void()> akce);
  bool Ceka(TPozadavek druh) const;
  size_t PocetCekajicich() const { return cekajici_.size(); }
  // Drops a held-back request of a kind (the work that ran has done it already).
  void Zrus(TPozadavek druh);
  // Drops everything held back (shut-down).
  void Zahod() { cekajici_.clear(); }

  // Runs the held-back requests in order while the window stays idle. Called when the last
  // work ends (through NaplanujSpusteni).
  void SpustOdlozene();
  // How SpustOdlozene is called once the last work has ended: the window posts it to the event
  // loop, so that the routine whose work ended returns first. Unset: it runs at once.
  std::function<void()> NaplanujSpusteni;

 private:
  void Skonci(TPrace prace);

  std::array<uint32_t, PocetPraci> bezi_{};
  std::vector<std::pair<TPozadavek, std::function<void()>>> cekajici_;
  bool naplanovano_ = false;
  bool spoustim_ = false;
};
