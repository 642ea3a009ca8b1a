// The program: start-up in its fixed order, the message loop, and the releases at exit.
#include <QApplication>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "common/definice.h"
#include "formats/libraw.h"
#include "render/definice_vlaken.h"
#include "ui/okna/okna.h"

int main(int argc, char** argv) {
  // A write past the file-size limit fails with EFBIG and is reported like any failed write,
  // instead of ending the process with a half-written temporary file.
  std::signal(SIGXFSZ, SIG_IGN);
  // Modules: the extension table is a constant; the RAW library is bound if it is there.
  VytvorSdilenyStav();
  NactiLibRaw();
  int vysledek = 0;
  {
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    // Every worker exists before any window; a pool short of threads still works (on fewer).
    const std::string chyba = VytvorVlakna();
    if (!chyba.empty()) std::fprintf(stderr, "kelvora: %s\n", chyba.c_str());
    if (!VlaknaVytvorena()) {
      // Without its workers the viewer cannot run: the reason is shown, and the program ends.
      Tfrm_dialog zprava;
      zprava.Zobraz(chyba, "Kelvora", 0);
      vysledek = 1;
    } else {
      TOkna okna;
      okna.frm_hlavni->PrvotniSpusteni();
      okna.frm_hlavni->show();
      // The desktop's request to open files: the paths given on the command line.
      QStringList soubory = QApplication::arguments();
      soubory.removeFirst();
      if (!soubory.isEmpty())
        QTimer::singleShot(0, okna.frm_hlavni.get(),
                           [&okna, soubory] { okna.prohlizec->OtevriSoubory(soubory); });
      vysledek = QApplication::exec();
    }
    UvolniVlakna();  // already done by the window's shut-down unless it never ran
  }
  UvolniLibRaw();
  ZrusSdilenyStav();
  return vysledek;
}
