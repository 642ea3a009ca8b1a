// The main window's geometry on a real X display, with no window manager and with one: where
// the window and its frame come to lie, and what a start and a close do to the stored values.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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
#include "ui/okna/okna.h"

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

xcb_connection_t* Spojeni() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// The rectangle on the root window of the top window that holds `okno`: the window manager's
// frame with its title bar, or the window itself when it has no frame.
QRect Ramecek(QWidget* okno) {
  xcb_connection_t* c = Spojeni();
  if (!c) return {};
  xcb_window_t w = static_cast<xcb_window_t>(okno->winId());
  for (;;) {
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> t(
        xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr), &std::free);
    if (!t) return {};
    if (t->parent == t->root) break;
    w = t->parent;
  }
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> g(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr), &std::free);
  if (!g) return {};
  return QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
}

// A window manager (openbox) on the display while the object lives: started and waited for
// until it holds the manager's selection, ended and waited for until it has given it up.
class TSpravceOken {
 public:
  TSpravceOken() {
    xcb_connection_t* c = Spojeni();
    if (!c) return;
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> a(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 5, "WM_S0"), nullptr), &std::free);
    if (!a) return;
    vyber_ = a->atom;
    char jmeno[] = "openbox";
    char* argv[] = {jmeno, nullptr};
    if (posix_spawnp(&pid_, "openbox", nullptr, nullptr, argv, environ) != 0) pid_ = 0;
    bezi_ = pid_ > 0 && QTest::qWaitFor([this] { return Vlastnik() != XCB_NONE; }, 20000);
  }
  ~TSpravceOken() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int stav = 0;
    waitpid(pid_, &stav, 0);
    if (!QTest::qWaitFor([this] { return Vlastnik() == XCB_NONE; }, 20000))
      ADD_FAILURE() << "openbox does not end";
  }
  bool Bezi() const { return bezi_; }

 private:
  xcb_window_t Vlastnik() const {
    xcb_connection_t* c = Spojeni();
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> o(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, vyber_), nullptr), &std::free);
    return o ? o->owner : XCB_NONE;
  }
  pid_t pid_ = 0;
  xcb_atom_t vyber_ = XCB_NONE;
  bool bezi_ = false;
};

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

// Under a window manager a stored place off the screen, above it or at its very top brings the
// whole frame, title bar included, onto the screen's available area, so that the window can be
// dragged; the place written at the close brings it to the same spot again.
TEST(X11, UnderAWindowManagerTheWholeFrameComesOnTheScreen) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  TSpravceOken spravce;
  ASSERT_TRUE(spravce.Bezi()) << "openbox does not start";
  const QRect plocha = QGuiApplication::primaryScreen()->availableGeometry();
  for (const char* okno : {"shora=-500\n", "shora=0\nzleva=0\n", "shora=5000\nzleva=5000\n",
                           "shora=300\nzleva=-3000\nsirka=1200\nvyska=800\n"}) {
    SCOPED_TRACE(okno);
    std::string nastaveni = std::string("[okno]\n") + okno;
    QRect prvni;
    for (int start = 0; start < 2; ++start) {
      TOknoNaDispleji v(nastaveni);
      ASSERT_TRUE(v.Exponovano());
      // The window manager frames the window and then moves the frame as asked.
      const bool naPlose = QTest::qWaitFor(
          [&] {
            const QRect r = Ramecek(&v.H());
            return r != NaObrazovce(&v.H()) && plocha.contains(r);
          },
          10000);
      const QRect r = Ramecek(&v.H());
      EXPECT_TRUE(naPlose) << "frame at " << r.x() << "," << r.y() << " " << r.width() << " x " << r.height();
      if (start == 0)
        prvni = r;
      else
        EXPECT_EQ(r, prvni) << "the second start puts the frame where the first did";
      ASSERT_TRUE(v.Zavri());
      const TIniSoubor ini = v.Ulozeno();
      nastaveni = "[okno]\nshora=" + std::to_string(ini.CtiInteger("okno", "shora", 0)) +
                  "\nzleva=" + std::to_string(ini.CtiInteger("okno", "zleva", 0)) +
                  "\nsirka=" + std::to_string(ini.CtiInteger("okno", "sirka", 0)) +
                  "\nvyska=" + std::to_string(ini.CtiInteger("okno", "vyska", 0)) + "\n";
    }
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
