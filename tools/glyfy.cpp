// Draws the button and menu glyphs, the clock, the unreadable-file picture and the logo as PNG
// files into the folder given as the only argument. Run tools/glyfy.sh to regenerate
// resources/glyfy/ after changing a drawing here.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// The shared palette: the dark tone serves for outlines and most strokes, the other four for the
// fills of the coloured glyphs.
const QColor Tmava(48, 48, 48);
const QColor Modra(30, 100, 190);
const QColor Zelena(40, 150, 60);
const QColor Cervena(200, 40, 40);
const QColor Zluta(230, 180, 0);

using TKresba = std::function<void(QPainter&)>;

// Renders one picture of w by h pixels on the given background, transparent unless told otherwise,
// and writes it as the name plus .png into the folder; on a failed write it prints the path to
// stderr and returns false, leaving the caller to go on.
bool Uloz(const QString& slozka, const char* jmeno, int w, int h, const TKresba& kresba,
          QColor pozadi = Qt::transparent) {
  QImage obr(w, h, QImage::Format_ARGB32);
  obr.fill(pozadi);
  {
    // The painter lives in its own block so that it has ended before the image is saved.
    QPainter p(&obr);
    // Antialiasing is on for every picture at first; drawings that need hard edges switch it off
    // themselves.
    p.setRenderHint(QPainter::Antialiasing, true);
    kresba(p);
  }
  const QString cesta = slozka + "/" + jmeno + ".png";
  if (!obr.save(cesta, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(cesta));
    return false;
  }
  return true;
}

// Every pen made here has round caps and joins, so each line end extends by half the pen width as
// a semicircle.
QPen Pero(QColor c, double sirka) { return QPen(c, sirka, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void Trojuhelnik(QPainter& p, QPointF a, QPointF b, QPointF c, QColor barva) {
  // With no pen the triangle is only filled and keeps exactly its corner points.
  p.setPen(Qt::NoPen);
  p.setBrush(barva);
  p.drawPolygon(QPolygonF({a, b, c}));
}

// An arc from `od` degrees sweeping `delka` degrees (Qt's counter-clockwise positive) around
// the centre, with an arrowhead at its end.
void ObloukSeSipkou(QPainter& p, QPointF stred, double r, double od, double delka, QColor barva) {
  p.setPen(Pero(barva, 2.6));
  p.setBrush(Qt::NoBrush);
  QRectF ram(stred.x() - r, stred.y() - r, 2 * r, 2 * r);
  // drawArc measures angles in sixteenths of a degree, so 200 degrees is passed as 3200.
  p.drawArc(ram, static_cast<int>(od * 16), static_cast<int>(delka * 16));
  const double konec = (od + delka) * M_PI / 180.0;
  // The end point takes minus sine for y because Qt's arc angles run counter-clockwise while image
  // y grows downwards; for ROTLEVA, ending at 200 degrees on radius 7.5 around (12,13), k is about
  // (4.95, 15.57).
  const QPointF k(stred.x() + r * std::cos(konec), stred.y() - r * std::sin(konec));
  // Tangent in the direction of travel.
  const double smer = delka > 0 ? 1.0 : -1.0;
  // t is the derivative of the end point with respect to the angle, turned round for a negative
  // sweep, so it points the way the arc travels; n is the outward radius direction.
  const QPointF t(-std::sin(konec) * smer, -std::cos(konec) * smer);
  const QPointF n(std::cos(konec), -std::sin(konec));
  // The head's tip lies 5.5 ahead of the arc's end and its base, 9 wide, is centred on the end
  // across the arc.
  Trojuhelnik(p, k + t * 5.5, k + n * 4.5, k - n * 4.5, barva);
}

void Sipka(QPainter& p, bool nahoru, QColor barva) {
  // The arrow runs along x = 12 between y 4 and 20, with y1 as the tip.
  const double y0 = nahoru ? 20 : 4, y1 = nahoru ? 4 : 20;
  p.setPen(Pero(barva, 3));
  // The shaft stops 6 short of the tip, inside the 9-deep head, so its round cap is hidden:
  // pointing up it runs from 20 to 10 and the head spans y 4 to 13.
  p.drawLine(QPointF(12, y0), QPointF(12, nahoru ? y1 + 6 : y1 - 6));
  Trojuhelnik(p, QPointF(12, y1), QPointF(4, nahoru ? y1 + 9 : y1 - 9), QPointF(20, nahoru ? y1 + 9 : y1 - 9),
              barva);
}

void Bayer(QPainter& p, const char* vzor) {
  // Hard edges, so the four cells meet without blended seams.
  p.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < 4; ++i) {
    // Any letter other than R and G gives blue.
    const QColor c = vzor[i] == 'R'   ? QColor(220, 30, 30)
                     : vzor[i] == 'G' ? QColor(30, 170, 50)
                                      : QColor(40, 70, 220);
    // Cell i sits in column i % 2 and row i / 2, so RGGB puts R top left, G top right and bottom
    // left, and B bottom right, each cell 10 pixels square from (2,2).
    p.fillRect(QRect(2 + (i % 2) * 10, 2 + (i / 2) * 10, 10, 10), c);
  }
  p.setPen(QPen(Tmava, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(2, 2, 19, 19));
}

void Zrcadleni(QPainter& p, bool vodorovne) {
  p.save();
  // The vertical version is the horizontal one rotated 90 degrees; the translations before and
  // after put the pivot at the centre (12,12).
  if (!vodorovne) {
    p.translate(12, 12);
    p.rotate(90);
    p.translate(-12, -12);
  }
  // A filled triangle left of the axis and its outlined mirror image right of it, with a dashed
  // axis at x = 12.
  Trojuhelnik(p, QPointF(10, 4), QPointF(10, 20), QPointF(2, 20), Modra);
  p.setPen(Pero(Modra, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawPolygon(QPolygonF({QPointF(14, 4), QPointF(14, 20), QPointF(22, 20)}));
  p.setPen(QPen(Tmava, 1, Qt::DashLine));
  p.drawLine(QPointF(12, 1), QPointF(12, 23));
  p.restore();
}

}  // namespace

int main(int argc, char** argv) {
  // Set before the application is made, so the tool needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Any argument count other than a single folder ends with status 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: glyfy <folder>\n");
    return 2;
  }
  const QString slozka = QString::fromLocal8Bit(argv[1]);
  // The folder is created, parents included, when it is missing; if that fails, it shows up later
  // as failed writes.
  QDir().mkpath(slozka);
  bool ok = true;
  // Uloz is called before ok is tested, so one failed write does not stop the later glyphs from
  // being written; every glyph made through g is 24 by 24 on transparency.
  auto g = [&](const char* jmeno, const TKresba& k) { ok = Uloz(slozka, jmeno, 24, 24, k) && ok; };

  g("LUPA", [](QPainter& p) {
    p.setPen(Pero(Tmava, 2.5));
    p.setBrush(QColor(200, 225, 255));
    p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
    p.setPen(Pero(Tmava, 4));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
  });
  g("ROHY", [](QPainter& p) {
    p.setPen(QPen(Tmava, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, 21, 21));
    p.setPen(Qt::NoPen);
    p.setBrush(Modra);
    // Five 6-pixel squares sit in the frame's four corners and at its centre.
    for (QPointF r : {QPointF(3, 3), QPointF(15, 3), QPointF(3, 15), QPointF(15, 15), QPointF(9, 9)})
      p.drawRect(QRectF(r, QSizeF(6, 6)));
  });
  g("SKRYJ", [](QPainter& p) {
    p.setPen(Pero(Tmava, 3));
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
  });
  g("PRE_SPUST", [](QPainter& p) { Trojuhelnik(p, QPointF(6, 3), QPointF(6, 21), QPointF(20, 12), Zelena); });
  g("PRE_PAUZA", [](QPainter& p) {
    p.fillRect(QRectF(6, 4, 4, 16), Tmava);
    p.fillRect(QRectF(14, 4, 4, 16), Tmava);
  });
  g("PRE_JEDNOU", [](QPainter& p) {
    p.setPen(Pero(Tmava, 2.5));
    p.drawLine(QPointF(3, 12), QPointF(14, 12));
    Trojuhelnik(p, QPointF(13, 6), QPointF(13, 18), QPointF(20, 12), Tmava);
    p.fillRect(QRectF(20, 5, 2, 14), Tmava);
  });
  // A 290-degree arc from 200 degrees ends at 490, that is 130, with the head pointing on
  // counter-clockwise.
  g("PRE_OPAKUJ", [](QPainter& p) { ObloukSeSipkou(p, QPointF(12, 12), 7.5, 200, 290, Tmava); });
  g("PRE_ZPET", [](QPainter& p) {
    p.fillRect(QRectF(3, 5, 2.5, 14), Tmava);
    Trojuhelnik(p, QPointF(13, 5), QPointF(13, 19), QPointF(5.5, 12), Tmava);
    Trojuhelnik(p, QPointF(21, 5), QPointF(21, 19), QPointF(13.5, 12), Tmava);
  });
  g("PRE_SMER", [](QPainter& p) {
    p.setPen(Pero(Modra, 3));
    p.drawLine(QPointF(3, 12), QPointF(14, 12));
    Trojuhelnik(p, QPointF(13, 5), QPointF(13, 19), QPointF(21, 12), Modra);
  });
  g("PRE_ZPET_JEDEN", [](QPainter& p) {
    p.fillRect(QRectF(5, 5, 2.5, 14), Tmava);
    Trojuhelnik(p, QPointF(18, 5), QPointF(18, 19), QPointF(8.5, 12), Tmava);
  });
  g("PRE_VPRED_JEDEN", [](QPainter& p) {
    Trojuhelnik(p, QPointF(6, 5), QPointF(6, 19), QPointF(15.5, 12), Tmava);
    p.fillRect(QRectF(16.5, 5, 2.5, 14), Tmava);
  });
  g("PRE_VPRED", [](QPainter& p) {
    Trojuhelnik(p, QPointF(3, 5), QPointF(3, 19), QPointF(10.5, 12), Tmava);
    Trojuhelnik(p, QPointF(11, 5), QPointF(11, 19), QPointF(18.5, 12), Tmava);
    p.fillRect(QRectF(18.5, 5, 2.5, 14), Tmava);
  });
  // Both arcs start at the top, 90 degrees, and sweep 300 degrees, clockwise for ZNOVUNACIST and
  // counter-clockwise for OBNOVIT, so their heads face opposite ways.
  g("ZNOVUNACIST", [](QPainter& p) { ObloukSeSipkou(p, QPointF(12, 12), 7.5, 90, -300, Modra); });
  g("OBNOVIT", [](QPainter& p) { ObloukSeSipkou(p, QPointF(12, 12), 7.5, 90, 300, Zelena); });
  g("PREVRAT_HORIZONTALNE", [](QPainter& p) { Zrcadleni(p, true); });
  g("PREVRAT_VERTIKALNE", [](QPainter& p) { Zrcadleni(p, false); });
  // ROTLEVA sweeps 200 degrees counter-clockwise from the right, ROTPRAVA 200 clockwise from the
  // left; both centres lie one pixel lower than the other arcs'.
  g("ROTLEVA", [](QPainter& p) { ObloukSeSipkou(p, QPointF(12, 13), 7.5, 0, 200, Modra); });
  g("ROTPRAVA", [](QPainter& p) { ObloukSeSipkou(p, QPointF(12, 13), 7.5, 180, -200, Modra); });
  g("ROT180", [](QPainter& p) {
    // A half circle swept clockwise from the left, above a base line at y 20.
    ObloukSeSipkou(p, QPointF(12, 14), 8, 180, -180, Modra);
    p.setPen(Pero(Tmava, 2));
    p.drawLine(QPointF(4, 20), QPointF(20, 20));
  });
  g("PRO_VSECHNY", [](QPainter& p) {
    p.setPen(QPen(Tmava, 1.2));
    // The sheets are drawn back to front, so the light blue one for i = 0, at (3,9), lies on top
    // of the two grey ones.
    for (int i = 2; i >= 0; --i) {
      p.setBrush(i == 0 ? QColor(200, 225, 255) : QColor(235, 235, 235));
      p.drawRect(QRectF(3 + i * 3, 9 - i * 3, 12, 12));
    }
  });
  g("PRIDAT", [](QPainter& p) {
    p.fillRect(QRectF(10, 3, 4, 18), Zelena);
    p.fillRect(QRectF(3, 10, 18, 4), Zelena);
  });
  g("ODEBRAT", [](QPainter& p) { p.fillRect(QRectF(3, 10, 18, 4), Cervena); });
  g("VLASTNI", [](QPainter& p) {
    p.setPen(Pero(Tmava, 1));
    p.setBrush(Zluta);
    p.drawPolygon(QPolygonF({QPointF(16, 3), QPointF(21, 8), QPointF(9, 20), QPointF(4, 15)}));
    Trojuhelnik(p, QPointF(4, 15), QPointF(9, 20), QPointF(2.5, 21.5), Tmava);
  });
  g("ULOZIT", [](QPainter& p) {
    p.setPen(QPen(Tmava, 1));
    p.setBrush(Modra);
    p.drawRect(QRectF(3.5, 3.5, 17, 17));
    p.fillRect(QRectF(7, 4, 10, 6), QColor(235, 235, 235));
    p.fillRect(QRectF(6, 13, 12, 7), QColor(250, 250, 250));
    p.fillRect(QRectF(13, 5, 2.5, 4), Tmava);
  });
  g("SIPKA_NAHORU", [](QPainter& p) { Sipka(p, true, Tmava); });
  g("SIPKA_DOLU", [](QPainter& p) { Sipka(p, false, Tmava); });
  g("HROMADNA_UPRAVA", [](QPainter& p) {
    p.setPen(QPen(Tmava, 1));
    // Three sheets, each offset two pixels right and down from the one before.
    for (int i = 0; i < 3; ++i) {
      p.setBrush(QColor(245, 245, 245));
      p.drawRect(QRectF(2.5 + i * 2, 2.5 + i * 2, 13, 15));
    }
    p.setPen(Pero(Tmava, 1.5));
    for (int r = 0; r < 3; ++r) p.drawLine(QPointF(9, 11 + r * 3), QPointF(17, 11 + r * 3));
    // The stroke uses the yellow made darker by darker(120).
    p.setPen(Pero(Zluta.darker(120), 3));
    p.drawLine(QPointF(21, 12), QPointF(14, 21));
  });
  g("B_RGGB", [](QPainter& p) { Bayer(p, "RGGB"); });
  g("B_GRBG", [](QPainter& p) { Bayer(p, "GRBG"); });
  g("B_GBRG", [](QPainter& p) { Bayer(p, "GBRG"); });
  g("B_BGGR", [](QPainter& p) { Bayer(p, "BGGR"); });
  g("NASTAVENI", [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(Tmava);
    // With the origin at the centre each tooth is the same rectangle turned a further 45 degrees,
    // and eight turns make a full circle.
    p.translate(12, 12);
    for (int i = 0; i < 8; ++i) {
      p.drawRect(QRectF(-2, -11, 4, 6));
      p.rotate(45);
    }
    p.drawEllipse(QPointF(0, 0), 7.5, 7.5);
    p.setBrush(QColor(235, 235, 235));
    p.drawEllipse(QPointF(0, 0), 3, 3);
  });
  // The two flags stand on $FF00FF, the colour the viewer makes transparent.
  const QColor Purpurova(255, 0, 255);
  // The flags go through Uloz directly rather than g because they need the magenta background
  // instead of transparency.
  ok = Uloz(
           slozka, "JAZ_CZ", 24, 24,
           [](QPainter& p) {
             // Without antialiasing no edge pixel mixes a flag colour with the background that
             // becomes transparent.
             p.setRenderHint(QPainter::Antialiasing, false);
             p.fillRect(QRect(1, 5, 22, 7), Qt::white);
             p.fillRect(QRect(1, 12, 22, 7), QColor(215, 20, 26));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(17, 69, 126));
             p.drawPolygon(QPolygon({QPoint(1, 5), QPoint(12, 12), QPoint(1, 19)}));
           },
           Purpurova) &&
       ok;
  ok = Uloz(
           slozka, "JAZ_UK", 24, 24,
           [](QPainter& p) {
             const QRectF ram(1, 5, 22, 14);
             p.fillRect(ram, QColor(1, 33, 105));
             // The clip keeps the antialiased diagonals inside the flag's rectangle, so their
             // blended edges never reach the magenta around it.
             p.setClipRect(ram);
             const QLineF d1(ram.topLeft(), ram.bottomRight()), d2(ram.bottomLeft(), ram.topRight());
             p.setPen(QPen(Qt::white, 3.6, Qt::SolidLine, Qt::FlatCap));
             p.drawLine(d1);
             p.drawLine(d2);
             p.setPen(QPen(QColor(200, 16, 46), 1.4, Qt::SolidLine, Qt::FlatCap));
             p.drawLine(d1);
             p.drawLine(d2);
             // The straight cross is drawn with hard edges over the diagonals: a white band 6 wide
             // with a narrower coloured band 4 wide inside it, in each direction.
             p.setRenderHint(QPainter::Antialiasing, false);
             p.fillRect(QRect(9, 5, 6, 14), Qt::white);
             p.fillRect(QRect(1, 9, 22, 6), Qt::white);
             p.fillRect(QRect(10, 5, 4, 14), QColor(200, 16, 46));
             p.fillRect(QRect(1, 10, 22, 4), QColor(200, 16, 46));
           },
           Purpurova) &&
       ok;

  // A 32 by 32 clock face with two hands from the centre (16,16).
  ok = Uloz(slozka, "HODINY", 32, 32,
            [](QPainter& p) {
              p.setPen(Pero(Tmava, 2));
              p.setBrush(QColor(250, 250, 235));
              p.drawEllipse(QPointF(16, 16), 13, 13);
              p.setPen(Pero(Tmava, 2.5));
              p.drawLine(QPointF(16, 16), QPointF(16, 7));
              p.drawLine(QPointF(16, 16), QPointF(22, 19));
            }) &&
       ok;
  // The whole 150 by 150 picture is filled with dark grey first, so no pixel keeps the transparent
  // default background.
  ok = Uloz(slozka, "CHYBNY", 150, 150,
            [](QPainter& p) {
              p.fillRect(QRect(0, 0, 150, 150), QColor(64, 64, 64));
              p.setPen(QPen(QColor(150, 150, 150), 3));
              p.setBrush(QColor(90, 90, 90));
              p.drawRect(QRectF(35, 40, 80, 70));
              p.setPen(Pero(Cervena, 8));
              p.drawLine(QPointF(45, 50), QPointF(105, 100));
              p.drawLine(QPointF(105, 50), QPointF(45, 100));
            }) &&
       ok;
  ok = Uloz(slozka, "LOGO", 100, 100,
            [](QPainter& p) {
              // The gradient reaches radius 48, the disc's own radius, so its darkest tone falls
              // on the disc's edge.
              QRadialGradient gr(QPointF(50, 50), 48);
              gr.setColorAt(0, QColor(40, 60, 120));
              gr.setColorAt(1, QColor(5, 8, 25));
              p.setPen(Qt::NoPen);
              p.setBrush(gr);
              p.drawEllipse(QPointF(50, 50), 48, 48);
              p.setPen(QPen(QColor(230, 180, 0), 3));
              p.setBrush(Qt::NoBrush);
              p.drawEllipse(QPointF(50, 50), 40, 14);
              p.setPen(Qt::NoPen);
              p.setBrush(QColor(255, 240, 200));
              p.drawEllipse(QPointF(50, 50), 12, 12);
              p.setBrush(Qt::white);
              for (QPointF s :
                   {QPointF(25, 25), QPointF(72, 22), QPointF(80, 70), QPointF(30, 78), QPointF(60, 85)})
                p.drawEllipse(s, 1.6, 1.6);
            }) &&
       ok;
  // Status 1 if any picture could not be written.
  return ok ? 0 : 1;
}
