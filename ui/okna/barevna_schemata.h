// Colour schemes: the default one (the platform's colours) and the custom one of four colours
// (background, buttons, input fields, font). Applying a scheme sets the shared colour globals
// (TSdilenyStav::DefinovanaBarva*) and recolours every window of the application by the class
// of each control. User-interface thread only.
#pragma once

#include <QColor>
#include <QPalette>
#include <array>

#include "common/definice.h"

class QObject;
class QWidget;

// A colour $BBGGRR, or a system colour code read from `paleta` (clWindow the base colour,
// clWindowText the text, clBtnFace the button face, clBtnText the button text, clHighlight the
// highlight, clBackground and other codes the window colour); clDefault gives an invalid colour.
QColor BarvaQt(TBarva barva, const QPalette& paleta);

// The colour globals of each scheme; the custom one takes the input-field and font colours.
void NastavVychoziBarvy(TSdilenyStav& stav);
void NastavVlastniBarvy(TSdilenyStav& stav, TBarva vstupniPole, TBarva pismo);

// Recolours `komponenta` and, recursively, the controls it holds (not other windows) by class:
// forms, panels, radio buttons and check boxes the background (the box of an indicator the
// input colour, so that its mark in the font colour shows); splitters and scroll bars the
// buttons colour; buttons the buttons colour and font; lists, combo boxes, group boxes and edits
// the input colour and font; key/value tables the input colour with the title row in the
// buttons colour; arrow buttons only their arrow, in DefinovanaBarvaVychoziSipky; spin boxes
// and status bars the buttons colour; labels the font (except "lbl_Souradnice";
// "lbl_ser_cislo_snimku" gets the input colour as background). Controls named
// "HlavniScrollBox", "PanelNahledu", "pnl_ukazatel" and "pnl_histogram" are left alone with
// everything inside them but the scroll bars placed on them, and so are the controls marked
// by PonechBarvy; paint boxes and other own widgets are not touched.
void ObarviKomponentu(QObject* komponenta, const QColor& pozadi, const QColor& tlacitka, const QColor& vstupy,
                      const QColor& pismo);

// Marks `w` as keeping its own colours under every scheme: the recolouring leaves it and
// everything inside it alone.
void PonechBarvy(QWidget* w);

// The four custom colours: background, buttons, input fields, font.
using TVlastniBarvy = std::array<TBarva, 4>;

// Applies a scheme to every window of the application, in the order Qt lists them.
void NastavVychoziBarevneSchema();
void NastavVlastniBarevneSchema(const TVlastniBarvy& barvy);
// Applies the scheme in force (BarevneSchema 1 the custom one, any other value the default).
void PouzijBarevneSchema(const TVlastniBarvy& barvy);
