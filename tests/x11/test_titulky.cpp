// The window titles as the X server holds them (_NET_WM_NAME): exactly the captions the
// windows are given, with nothing appended. Runs on a real X display (xvfb-run).
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/definice.h"
#include "common/jazyk.h"
#include "render/definice_vlaken.h"
#include "ui/okna/okna.h"

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* jmeno) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(jmeno)), jmeno), nullptr),
      &std::free);
  return r ? r->atom : 0;
}

// The window's _NET_WM_NAME as the X server has it.
std::string NazevOkna(QWidget* okno) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return "(no X11)";
  xcb_connection_t* c = x11->connection();
  const xcb_atom_t jmeno = Atom(c, "_NET_WM_NAME"), utf8 = Atom(c, "UTF8_STRING");
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
      xcb_get_property_reply(c, xcb_get_property(c, 0, static_cast<xcb_window_t>(okno->winId()), jmeno, utf8, 0, 4096),
                             nullptr),
      &std::free);
  if (!r) return "(no reply)";
  return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                     static_cast<size_t>(xcb_get_property_value_length(r.get())));
}

TEST(X11, WindowTitlesAreExactlyTheirCaptions) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  // A viewer of its own, with no folder read (the title names the folder).
  ZrusSdilenyStav();
  VytvorSdilenyStav();
  VytvorVlakna(2);
  {
    TOkna okna;
    okna.frm_hlavni->PrvotniSpusteni();
    for (TJazyk jazyk : {jzAnglictina, jzCestina}) {
      KonfJazyk = jazyk;
      NastavJazykHl(jazyk, okna.Jazyk, okna.frm_hlavni->StavJazyka());
      Tfrm_hlavni& hlavni = *okna.frm_hlavni;
      hlavni.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&hlavni));
      EXPECT_EQ(NazevOkna(&hlavni), "Kelvora - ");
      EXPECT_EQ(hlavni.windowTitle(), "Kelvora - ");
      // The message box under its title, as the load failures and errors show it.
      Tfrm_dialog& zprava = *okna.frm_dialog;
      zprava.setWindowTitle(QString::fromStdString(STR_CHYBA));
      zprava.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&zprava));
      EXPECT_EQ(NazevOkna(&zprava), STR_CHYBA);
      EXPECT_EQ(NazevOkna(&zprava), jazyk == jzCestina ? "Chyba" : "Error");
      zprava.hide();
    }
    bool muze = false;
    okna.frm_hlavni->FormCloseQuery(muze);
    EXPECT_TRUE(muze);
  }
  UvolniVlakna();
}

}  // namespace
