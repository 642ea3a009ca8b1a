// Keys and clicks as the X server delivers them (XTEST): F1 in the main window shows the about
// box once, however it is closed, and the closing key reaches nothing behind it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "render/definice_vlaken.h"
#include "support/fits_writer.h"
#include "ui/okna/okna.h"
#include "ui/panely/filtr_udalosti.h"

namespace {

// Keysyms of the keys used here.
constexpr uint32_t ksF1 = 0xffbe, ksEscape = 0xff1b, ksReturn = 0xff0d, ksSpace = 0x20, ksShift = 0xffe1;

class TXtest {
 public:
  TXtest() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    c_ = x11 ? x11->connection() : nullptr;
    if (!c_) return;
    const xcb_setup_t* n = xcb_get_setup(c_);
    koren_ = xcb_setup_roots_iterator(n).data->root;
    prvni_ = n->min_keycode;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> m(
        xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, n->min_keycode, uint8_t(n->max_keycode - n->min_keycode + 1)),
            nullptr),
        &std::free);
    if (!m) return;
    na_kod_ = m->keysyms_per_keycode;
    const xcb_keysym_t* s = xcb_get_keyboard_mapping_keysyms(m.get());
    symboly_.assign(s, s + xcb_get_keyboard_mapping_keysyms_length(m.get()));
  }
  bool Pripraveno() const { return c_ && na_kod_ > 0; }
  // Presses and releases the key of `symbol`.
  void Klavesa(uint32_t symbol) {
    const uint8_t kod = Kod(symbol);
    ASSERT_NE(kod, 0) << std::hex << symbol;
    xcb_test_fake_input(c_, XCB_KEY_PRESS, kod, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c_, XCB_KEY_RELEASE, kod, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c_);
  }
  // A left click at the middle of `w`.
  void Klik(QWidget* w) {
    const QPoint bod = w->mapToGlobal(w->rect().center());
    xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, koren_, int16_t(bod.x()),
                        int16_t(bod.y()), 0);
    xcb_test_fake_input(c_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c_);
  }

 private:
  uint8_t Kod(uint32_t symbol) const {
    for (size_t i = 0; i < symboly_.size(); ++i)
      if (symboly_[i] == symbol) return uint8_t(prvni_ + i / na_kod_);
    return 0;
  }
  xcb_connection_t* c_ = nullptr;
  xcb_window_t koren_ = 0;
  uint8_t prvni_ = 0;
  size_t na_kod_ = 0;
  std::vector<xcb_keysym_t> symboly_;
};

TEST(X11, F1ShowsOneAboutBoxAndTheClosingKeyStaysInIt) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  TXtest x;
  ASSERT_TRUE(x.Pripraveno());
  char vzor[] = "/tmp/kelvora-x11-XXXXXX";
  ASSERT_NE(mkdtemp(vzor), nullptr);
  const std::string slozka = std::string(vzor) + "/";
  for (const char* j : {"a.fits", "b.fits", "c.fits"})
    ASSERT_TRUE(TFitsPisar::Obraz(8, 4, 4).Data(std::vector<uint8_t>(16, 9)).Zapis(slozka + j));
  VytvorVlakna(2);
  {
    TOkna okna;
    Tfrm_hlavni& h = *okna.frm_hlavni;
    h.PrvotniSpusteni();
    h.Prohlizec().NactiAdresar(slozka, "a.fits");
    QListView* seznam = h.Soubory->SeznamSouboru;
    h.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h));
    Tfrm_oprogramu& o = *okna.frm_oprogramu;
    int zobrazeni = 0;
    TFiltrUdalosti pocitadlo(nullptr, [&zobrazeni](QObject*, QEvent* e) {
      if (e->type() == QEvent::Show) ++zobrazeni;
      return false;
    });
    o.installEventFilter(&pocitadlo);
    // The keys that reach the main window's controls; Shift marks the end of a sequence.
    std::vector<int> klavesyZa;
    bool znacka = false;
    TFiltrUdalosti za(nullptr, [&](QObject* cil, QEvent* e) {
      auto* w = qobject_cast<QWidget*>(cil);
      if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && w && w->window() == &h &&
          w == QApplication::focusWidget()) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Shift)
          znacka = true;
        else
          klavesyZa.push_back(k);
      }
      return false;
    });
    qApp->installEventFilter(&za);
    for (const uint32_t zavri : {ksEscape, ksReturn, ksSpace, ksF1, uint32_t(0)}) {  // 0: the OK button
      SCOPED_TRACE(testing::Message() << "closed by " << std::hex << zavri);
      seznam->selectionModel()->setCurrentIndex(seznam->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
      h.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&h));
      seznam->setFocus();
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == seznam; }));
      zobrazeni = 0;
      klavesyZa.clear();
      // The box runs its own loop: each box that shows is closed from a timer, once it is the
      // active window.
      int zavreno = 0;
      QTimer casovac;
      QObject::connect(&casovac, &QTimer::timeout, [&] {
        if (!o.isVisible() || QApplication::activeWindow() != &o || zavreno >= zobrazeni) return;
        ++zavreno;
        klavesyZa.clear();  // the release of the F1 that opened the box may come before it
        if (zavri)
          x.Klavesa(zavri);
        else
          x.Klik(o.Button1);
      });
      casovac.start(10);
      x.Klavesa(ksF1);
      ASSERT_TRUE(QTest::qWaitFor([&] { return zavreno > 0 && !o.isVisible(); }));
      casovac.stop();
      // With no window manager the focus goes back to the main window only when asked.
      h.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&h));
      seznam->setFocus();
      // Every event before the mark has been delivered once the mark reaches the main window.
      znacka = false;
      x.Klavesa(ksShift);
      EXPECT_TRUE(QTest::qWaitFor([&] { return znacka; }));
      EXPECT_EQ(zobrazeni, 1);
      EXPECT_FALSE(o.isVisible());
      if (o.isVisible()) o.reject();
      EXPECT_EQ(klavesyZa, std::vector<int>{});
      EXPECT_EQ(seznam->currentIndex().row(), 0);
    }
    qApp->removeEventFilter(&za);
    o.removeEventFilter(&pocitadlo);
    bool muze = false;
    h.FormCloseQuery(muze);
    EXPECT_TRUE(muze);
  }
  UvolniVlakna();
  std::system(("rm -rf '" + slozka + "'").c_str());
}

}  // namespace
