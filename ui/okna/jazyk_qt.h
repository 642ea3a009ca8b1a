// The language switch's texts applied to Qt widgets by object name.
//
// NastavJazykHl (common/jazyk.h) names each target as (window object name, control object
// name, kind of text). TJazykQt finds the window among the application's windows and the
// control in that window's object tree (not inside other windows it owns; menus and actions are
// searched too, so they need the window or one of its widgets as their QObject parent), and
// sets the text according to the object's type. User-interface thread only.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/jazyk.h"

// Sets `text` as the `druh` text of `cil`:
//   Popisek, PolozkaMenu: QMenu title, QAbstractButton / QLabel / QAction text, QGroupBox title,
//                         or the window title of a window;
//   Napoveda:             tool tip of a widget or an action;
//   TitulekDialogu:       window title of the (dialog) widget;
//   PopisekEditu:         a QLabel's text, or the text of the QLabel whose buddy is `cil`;
//   TitulekSloupce0/1:    the horizontal header of a QTableWidget, QTreeWidget or a view's model.
// False when the object takes no text of that kind.
bool PouzijText(QObject* cil, TDruhTextu druh, const QString& text);

// The object named `prvek` in the tree of `okno` (`okno` itself when the name is empty), not
// looking into the other windows that `okno` owns (an owned dialog itself can be found by its
// name); null when there is none.
QObject* NajdiPrvek(QWidget* okno, std::string_view prvek);

class TJazykQt : public IJazykOken {
 public:
  // Windows are found by object name: first among those added here, then among the
  // application's windows (QApplication::topLevelWidgets).
  void PridejOkno(QWidget* okno);

  // Status-bar panels (the main window provides them). Unset: the panel texts are dropped.
  std::function<void(int panel, const QString& text)> NastavPanel;       // text only
  std::function<void(int panel, const QString& text)> AktualizujPanel;   // text and width
  // The application title. Unset: QCoreApplication::setApplicationName.
  std::function<void(const QString& text)> TitulekAplikace;
  // Takes the assignments whose window or control was not found, or whose object takes no such
  // text (for example a file dialog created only when it opens); true when it handled one.
  std::function<bool(std::string_view okno, std::string_view prvek, TDruhTextu druh, const QString& text)>
      Jinak;

  // "window.control" of every assignment of the last switches that nothing took.
  const std::vector<std::string>& Nevyuzite() const { return nevyuzite_; }
  void VymazNevyuzite() { nevyuzite_.clear(); }

  void NastavTitulekAplikace(std::string_view text) override;
  void NastavText(std::string_view okno, std::string_view prvek, TDruhTextu druh, std::string_view text) override;
  void NastavTextPanelu(int panel, std::string_view text) override;
  void AktualizujTextPanelu(int panel, std::string_view text) override;

 private:
  QWidget* Okno(std::string_view jmeno) const;

  std::vector<QPointer<QWidget>> okna_;
  std::vector<std::string> nevyuzite_;
};
