// A whole viewer for one test: fresh shared state, the ten windows, first-start initialisation,
// and a temporary folder for the files a test writes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/definice.h"
#include "common/jazyk.h"
#include "render/definice_vlaken.h"
#include "ui/okna/okna.h"

class TOknoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZrusSdilenyStav();
    VytvorSdilenyStav();
    // Every test starts without a settings file, in a home that can hold one.
    konfigurace_ = std::string(std::getenv("HOME")) + "/.config";
    ::mkdir(konfigurace_.c_str(), 0755);
    std::remove((konfigurace_ + "/kelvora/nastaveni.ini").c_str());
    if (!PredStartem().empty()) {
      ::mkdir((konfigurace_ + "/kelvora").c_str(), 0755);
      std::ofstream(konfigurace_ + "/kelvora/nastaveni.ini") << PredStartem();
    }
    char vzor[] = "/tmp/kelvora-ui-XXXXXX";
    ASSERT_NE(mkdtemp(vzor), nullptr);
    slozka_ = std::string(vzor) + "/";
    VytvorVlakna(2);
    okna_ = std::make_unique<TOkna>();
    okna_->frm_hlavni->PrvotniSpusteni();
  }
  void TearDown() override {
    okna_.reset();
    UvolniVlakna();
    std::system(("rm -rf '" + slozka_ + "'").c_str());
  }

  // The settings file a test starts with (empty: none).
  virtual std::string PredStartem() const { return {}; }
  std::string KonfSoubor() const { return konfigurace_ + "/kelvora/nastaveni.ini"; }
  // Lets the event loop run until no event is pending, no work runs and nothing is held back.
  void Dokonci() {
    for (int i = 0; i < 10000; ++i) {
      QCoreApplication::sendPostedEvents();
      const bool udalost = QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents);
      if (!udalost && !V().Prace().Zaneprazdneno() && V().Prace().PocetCekajicich() == 0) return;
    }
    ADD_FAILURE() << "the window does not come to rest";
  }
  // Closes the main window as the user does; true when it closed.
  bool Zavri() {
    bool muze = false;
    H().FormCloseQuery(muze);
    return muze;
  }

  Tfrm_hlavni& H() { return *okna_->frm_hlavni; }
  TProhlizec& V() { return *okna_->prohlizec; }
  // The shown image's record as a test sets it up (the viewer's own code only reads it).
  TZobrazenyObraz& Snimek() { return const_cast<TZobrazenyObraz&>(V().Obraz()); }
  // The options as a test sets them up (the windows change them by the viewer's commands).
  TVolbyZobrazeni& Volby() { return const_cast<TVolbyZobrazeni&>(V().Volby()); }
  // The list's selection as a click on line `radek` sets it (which loads its file).
  void VyberRadek(int radek) { V().Seznam().NastavAktualni(radek, QItemSelectionModel::ClearAndSelect); }
  int PocetRadku() { return static_cast<int>(V().Seznam().SouboryVSeznamu()); }
  std::vector<int> VybraneRadky() {
    std::vector<int> v;
    for (int r = 0; r < PocetRadku(); ++r)
      if (V().Seznam().Vybrany(r)) v.push_back(r);
    return v;
  }
  const std::string& Slozka() const { return slozka_; }
  std::string Zapis(const std::string& jmeno, const std::string& obsah = "x") {
    std::ofstream(slozka_ + jmeno, std::ios::binary) << obsah;
    return slozka_ + jmeno;
  }
  // Switches the interface language as the language menu does.
  void Jazyk(TJazyk j) {
    KonfJazyk = j;
    NastavJazykHl(j, okna_->Jazyk, H().StavJazyka());
  }
  // Reads the test folder and shows `jmeno`.
  void Otevri(const std::string& jmeno) { V().NactiAdresar(slozka_, jmeno); }

  std::unique_ptr<TOkna> okna_;
  std::string slozka_;
  std::string konfigurace_;
};
