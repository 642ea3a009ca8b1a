// A whole viewer for one test: fresh shared state, the ten windows, first-start initialisation,
// and a temporary folder for the files a test writes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "common/definice.h"
#include "ui/okna.h"

class TOknoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZrusSdilenyStav();
    VytvorSdilenyStav();
    char vzor[] = "/tmp/kelvora-ui-XXXXXX";
    ASSERT_NE(mkdtemp(vzor), nullptr);
    slozka_ = std::string(vzor) + "/";
    okna_ = std::make_unique<TOkna>();
    okna_->frm_hlavni->PrvotniSpusteni();
  }
  void TearDown() override {
    okna_.reset();
    std::system(("rm -rf '" + slozka_ + "'").c_str());
  }

  Tfrm_hlavni& H() { return *okna_->frm_hlavni; }
  const std::string& Slozka() const { return slozka_; }
  std::string Zapis(const std::string& jmeno, const std::string& obsah = "x") {
    std::ofstream(slozka_ + jmeno, std::ios::binary) << obsah;
    return slozka_ + jmeno;
  }
  // Switches the interface language as the language menu does.
  void Jazyk(TJazyk j) {
    KonfJazyk = j;
    NastavJazykHl(j, okna_->Jazyk);
  }
  // Reads the test folder and shows `jmeno`.
  void Otevri(const std::string& jmeno) { H().NactiAdresar(slozka_, jmeno); }

  std::unique_ptr<TOkna> okna_;
  std::string slozka_;
};
