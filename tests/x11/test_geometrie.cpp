// The main window's geometry on a real X display, with no window manager: where the X server
// puts the window, and what a start and a close do to the stored panel widths.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "common/definice.h"
#include "common/ini.h"
#include "render/definice_vlaken.h"
#include "ui/okna.h"

namespace {

// The window's rectangle on the root window, as the X server has it.
QRect NaObrazovce(QWidget* okno) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return {};
  xcb_connection_t* c = x11->connection();
  const auto id = static_cast<xcb_window_t>(okno->winId());
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> g(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
  if (!g) return {};
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> p(
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, g->root, 0, 0), nullptr),
      &std::free);
  if (!p) return {};
  return QRect(p->dst_x, p->dst_y, g->width, g->height);
}

// A viewer started on a settings file, shown on the display; closed as the user closes it.
class TOknoNaDispleji {
 public:
  explicit TOknoNaDispleji(const std::string& nastaveni) {
    ZrusSdilenyStav();
    VytvorSdilenyStav();
    const std::string slozka = std::string(std::getenv("HOME")) + "/.config/kelvora";
    std::system(("mkdir -p '" + slozka + "'").c_str());
    cesta_ = slozka + "/nastaveni.ini";
    std::ofstream(cesta_) << nastaveni;
    VytvorVlakna(2);
    okna_ = std::make_unique<TOkna>();
    okna_->frm_hlavni->PrvotniSpusteni();
    okna_->frm_hlavni->show();
    exponovano_ = QTest::qWaitForWindowExposed(okna_->frm_hlavni.get());
  }
  ~TOknoNaDispleji() {
    okna_.reset();
    UvolniVlakna();
  }
  bool Exponovano() const { return exponovano_; }
  Tfrm_hlavni& H() { return *okna_->frm_hlavni; }
  bool Zavri() {
    bool muze = false;
    H().FormCloseQuery(muze);
    return muze;
  }
  TIniSoubor Ulozeno() const {
    TIniSoubor ini;
    ini.Nacti(cesta_);
    return ini;
  }

 private:
  std::string cesta_;
  std::unique_ptr<TOkna> okna_;
  bool exponovano_ = false;
};

// A stored geometry off the screen, or smaller than the window can be: the window comes up at
// its own minimum size, wholly on the screen.
TEST(X11, AStoredGeometryOffTheScreenBringsTheWholeWindowOnIt) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  const QRect obrazovka = QGuiApplication::primaryScreen()->geometry();
  for (const char* okno : {"sirka=100\nvyska=100\nzleva=5000\nshora=5000\n",
                           "sirka=-1\nvyska=100\nzleva=5000\nshora=5000\n",
                           "sirka=1200\nvyska=800\nzleva=-3000\nshora=-3000\n"}) {
    TOknoNaDispleji v(std::string("[okno]\n") + okno);
    ASSERT_TRUE(v.Exponovano()) << okno;
    const QRect r = NaObrazovce(&v.H());
    EXPECT_TRUE(obrazovka.contains(r)) << okno << " at " << r.x() << "," << r.y() << " " << r.width() << " x "
                                       << r.height();
    EXPECT_GE(r.width(), v.H().minimumWidth()) << okno;
    EXPECT_GE(r.height(), v.H().minimumHeight()) << okno;
    EXPECT_TRUE(v.Zavri());
  }
}

// Maximised with panel widths the normal window cannot show: a start and a close without a
// user's change keep the file's widths.
TEST(X11, AMaximisedWindowKeepsItsStoredPanelWidths) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  TOknoNaDispleji v(
      "[okno]\nmaximalizovano=1\n[nastaveni]\nsirkapanelu=600\nsirkainformaci=500\nukazinformace=1\n");
  ASSERT_TRUE(v.Exponovano());
  EXPECT_TRUE(v.H().isMaximized());
  ASSERT_TRUE(v.Zavri());
  const TIniSoubor ini = v.Ulozeno();
  EXPECT_TRUE(ini.CtiBool("okno", "maximalizovano", false));
  EXPECT_EQ(ini.CtiInteger("nastaveni", "sirkapanelu", 0), 600);
  EXPECT_EQ(ini.CtiInteger("nastaveni", "sirkainformaci", 0), 500);
}

}  // namespace
