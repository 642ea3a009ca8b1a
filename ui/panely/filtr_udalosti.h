// An event filter that hands the events of the objects it is installed on to a function; the
// function returns true to swallow an event.
#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

class TFiltrUdalosti : public QObject {
 public:
  TFiltrUdalosti(QObject* rodic, std::function<bool(QObject*, QEvent*)> f)
      : QObject(rodic), f_(std::move(f)) {}

 protected:
  bool eventFilter(QObject* cil, QEvent* udalost) override { return f_ && f_(cil, udalost); }

 private:
  std::function<bool(QObject*, QEvent*)> f_;
};
