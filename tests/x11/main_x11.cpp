// Test main for the tests on a real X display (run under xvfb-run): one QApplication on the xcb
// platform, HOME in a temporary folder, the shared state created for the whole run.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "common/definice.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  unsetenv("XDG_CONFIG_HOME");
  char vzor[] = "/tmp/kelvora-x11-home-XXXXXX";
  const char* domov = mkdtemp(vzor);
  if (domov) setenv("HOME", domov, 1);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  VytvorSdilenyStav();
  const int vysledek = RUN_ALL_TESTS();
  ZrusSdilenyStav();
  if (domov) std::system((std::string("rm -rf '") + domov + "'").c_str());
  return vysledek;
}
