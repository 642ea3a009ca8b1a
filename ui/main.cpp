#include <QApplication>
#include <QMainWindow>

#include "common/definice.h"
#include "render/fond_vlaken.h"

int main(int argc, char** argv) {
  VytvorSdilenyStav();
  int vysledek = 0;
  {
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    QMainWindow okno;
    okno.setWindowTitle("Kelvora");
    okno.resize(1024, 700);
    okno.show();
    vysledek = QApplication::exec();
  }
  ZrusSdilenyStav();
  return vysledek;
}
