// Test main for the window tests: one QApplication on the offscreen platform, HOME in a
// temporary folder, the shared state created for the whole run.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <string>

#include "common/definice.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  char vzor[] = "/tmp/kelvora-ui-home-XXXXXX";
  const char* domov = mkdtemp(vzor);
  if (domov) setenv("HOME", domov, 1);
  unsetenv("XDG_CONFIG_HOME");  // the settings live under HOME in every test
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  VytvorSdilenyStav();
  const int vysledek = RUN_ALL_TESTS();
  ZrusSdilenyStav();
  if (domov) std::system((std::string("rm -rf '") + domov + "'").c_str());
  return vysledek;
}
