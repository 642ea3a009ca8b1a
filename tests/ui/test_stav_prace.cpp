#include <gtest/gtest.h>

#include <string>

#include "ui/rizeni/stav_prace.h"

namespace {

// Requests held back while busy: what runs, in which order, and when.
TEST(BusyState, HeldBackRequestsRunOnceTheLastWorkEndsLatestOfEachKind) {
  struct TPripad {
    const char* popis;
    std::vector<std::pair<TPozadavek, char>> pozadavky;  // asked in this order while busy
    std::string ocekavane;                                // what ran, in order
  };
  const TPripad pripady[] = {
      {"one request", {{TPozadavek::Vyber, 'a'}}, "a"},
      {"the latest of a kind wins", {{TPozadavek::Vyber, 'a'}, {TPozadavek::Vyber, 'b'}}, "b"},
      {"kinds keep their order",
       {{TPozadavek::Otoceni, 'r'}, {TPozadavek::Vyber, 'a'}, {TPozadavek::Roztazeni, 's'}},
       "ras"},
      {"a replaced request moves to the end",
       {{TPozadavek::Vyber, 'a'}, {TPozadavek::Otoceni, 'r'}, {TPozadavek::Vyber, 'b'}},
       "rb"},
      {"a close goes first and drops the rest",
       {{TPozadavek::Vyber, 'a'}, {TPozadavek::Zavreni, 'z'}, {TPozadavek::Adresar, 'd'}},
       "z"},
  };
  for (const TPripad& p : pripady) {
    TStavPrace stav;
    std::string probehlo;
    {
      TStavPrace::TDrzeni vnejsi = stav.Zacni(TPrace::Nacitani);
      {
        TStavPrace::TDrzeni vnitrni = stav.Zacni(TPrace::Vykreslovani);
        for (auto [druh, znak] : p.pozadavky) stav.Odloz(druh, [&probehlo, z = znak] { probehlo += z; });
      }
      EXPECT_TRUE(stav.Zaneprazdneno()) << p.popis;
      EXPECT_EQ(probehlo, "") << p.popis;  // the load still runs
    }
    EXPECT_EQ(probehlo, p.ocekavane) << p.popis;
    EXPECT_FALSE(stav.Zaneprazdneno()) << p.popis;
    EXPECT_EQ(stav.PocetCekajicich(), 0u) << p.popis;
  }
}

// A request that starts work of its own and is asked for again meanwhile runs once more
// after that work; a posted start runs only when it finds the window idle.
TEST(BusyState, RequestsOfARunningRequestAndThePostedStart) {
  TStavPrace stav;
  std::vector<std::function<void()>> naplanovano;
  stav.NaplanujSpusteni = [&] { naplanovano.push_back([&] { stav.SpustOdlozene(); }); };
  int nacteni = 0;
  std::function<void()> nacti = [&] {
    if (stav.Zaneprazdneno()) {
      stav.Odloz(TPozadavek::Vyber, nacti);
      return;
    }
    TStavPrace::TDrzeni d = stav.Zacni(TPrace::Nacitani);
    if (++nacteni == 1) nacti();  // asked again while this load runs
  };
  {
    TStavPrace::TDrzeni d = stav.Zacni(TPrace::CteniAdresare);
    nacti();
  }
  ASSERT_EQ(naplanovano.size(), 1u);
  EXPECT_EQ(nacteni, 0);
  {
    TStavPrace::TDrzeni jina = stav.Zacni(TPrace::Otaceni);
    naplanovano[0]();  // arrives while other work runs: nothing
    EXPECT_EQ(nacteni, 0);
  }
  ASSERT_EQ(naplanovano.size(), 2u);
  naplanovano[1]();
  EXPECT_EQ(nacteni, 2);
  EXPECT_EQ(stav.PocetCekajicich(), 0u);
  EXPECT_FALSE(stav.Zaneprazdneno());
  EXPECT_FALSE(stav.Bezi(TPrace::Nacitani));
}

TEST(BusyState, WorkKindsAndTheImageInUse) {
  TStavPrace stav;
  EXPECT_FALSE(stav.ObrazSePouziva());
  {
    TStavPrace::TDrzeni d = stav.Zacni(TPrace::CteniAdresare);
    EXPECT_TRUE(stav.Zaneprazdneno());
    EXPECT_FALSE(stav.ObrazSePouziva());
    TStavPrace::TDrzeni m = stav.Zacni(TPrace::Median);
    EXPECT_TRUE(stav.ObrazSePouziva());
    TStavPrace::TDrzeni presunuta = std::move(m);
    EXPECT_TRUE(stav.Bezi(TPrace::Median));
    presunuta.Uvolni();
    EXPECT_FALSE(stav.Bezi(TPrace::Median));
  }
  EXPECT_FALSE(stav.Zaneprazdneno());
  stav.Odloz(TPozadavek::Vykresleni, [] {});
  stav.Zrus(TPozadavek::Vykresleni);
  EXPECT_FALSE(stav.Ceka(TPozadavek::Vykresleni));
}

}  // namespace
