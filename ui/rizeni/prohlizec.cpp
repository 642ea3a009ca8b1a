#include "ui/rizeni/prohlizec.h"

#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "common/jazyk.h"
#include "common/seznam_razeni.h"
#include "render/definice_vlaken.h"
#include "render/sachovnice.h"
#include "ui/rizeni/kurzor.h"
#include "ui/rizeni/obraz_bitmapy.h"
#include "ui/rizeni/rozsahy_posuvniku.h"

TProhlizec::TProhlizec(QObject* rodic)
    : QObject(rodic),
      vykresleni_(std::make_unique<TRizeniVykresleni>(obraz_, volby_, prace_)),
      rotace_(std::make_unique<TRotaceObrazu>(obraz_, *vykresleni_, prace_)),
      nacitani_(std::make_unique<TNacitani>(obraz_, volby_, prace_, *vykresleni_, *rotace_, seznam_,
                                           static_cast<IOknoNacitani&>(*this))),
      soubory_(std::make_unique<TRizeniSeznamu>(seznam_, volby_, prace_, static_cast<IHostitelSeznamu&>(*this))),
      mazani_(std::make_unique<TMazaniSouboru>(seznam_, *soubory_, prace_, static_cast<IHostitelMazani&>(*this))),
      nahledy_(std::make_unique<TRizeniNahledu>(seznam_,
                                                [this] {
                                                  return TVstupBehuNahledu{volby_.Limity.SpodniPozice,
                                                                           volby_.Limity.HorniPozice,
                                                                           obraz_.BitovaHloubkaObrazu(),
                                                                           volby_.NahledyIndividualne,
                                                                           volby_.ProMinimum, volby_.ProMaximum};
                                                })),
      ulozeni_(std::make_unique<TUlozeniSnimku>(*this, volby_)) {
  // Requests held back while busy run from the event loop once the work has ended.
  prace_.NaplanujSpusteni = [this] { QTimer::singleShot(0, this, [this] { prace_.SpustOdlozene(); }); };
  Propoj();
}

TProhlizec::~TProhlizec() {
  // No held-back request runs while the controllers go.
  prace_.NaplanujSpusteni = nullptr;
  prace_.Zahod();
}

void TProhlizec::Propoj() {
  // The load's steps, in its order.
  TNacitani* n = nacitani_.get();
  connect(n, &TNacitani::RezimSouboru, this, [this](TTypOtevrenehoSouboru typ) {
    if (typ == tosSer) {
      // The slideshow's controls go (a running slideshow stops first).
      if (volby_.RezimPrehravani) NastavRezimPrehravani(false);
    } else if (!Sdileny().ZobrazNahledy) {
      // The SER player's bar goes; the slideshow and camera controls work again.
      UkazPrehravacSer(false);
    }
    emit RezimSouboruZmenen(typ);
  });
  connect(n, &TNacitani::NovyObraz, this, &TProhlizec::NovyObraz);
  connect(n, &TNacitani::PrehravacSer, this, [this](uint64_t snimku, uint64_t citelnych) {
    emit PrehravacSerOtevren(snimku, citelnych);
    if (!Sdileny().ZobrazNahledy) UkazPrehravacSer(true);
  });
  connect(n, &TNacitani::ZvysPriblizeni, this, &TProhlizec::PriblizeniProMalyObraz);
  connect(n, &TNacitani::OznacVyrez, this, [this] { emit KrokPohledu(TKrokPrepinace::OznacVyrez); });
  connect(n, &TNacitani::PoNacteni, this, [this] {
    SeradParametry();
    // The display bitmap takes the new image's size: the loupe's source is pulled back into it.
    ::PrekontrolujPoziciLupy(lupa_, static_cast<int32_t>(obraz_.SirkaObrazu), static_cast<int32_t>(obraz_.VyskaObrazu));
    emit ObrazNacten();
  });
  connect(n, &TNacitani::PoVykresleni, this, [this] {
    // Under the reset policy a new image resets the limits: the grid follows them.
    if (Sdileny().ZobrazNahledy && obraz_.SouborNelzeNacist() == 0 && volby_.Politika == TPolitikaLimitu::Nepamatovat)
      PozadejNahledy(-1);
  });
  connect(n, &TNacitani::ChybaNacteni, this, [this](TStavNacteni stav) {
    parametry_.Vyprazdni();
    emit ParametryZmeneny();
    lupa_.ObdelnikLupy = TLupa::Vychozi;
    lupa_.ZdrojLupy = TLupa::Vychozi;
    emit ObrazNelzeNacist(stav);
  });
  connect(n, &TNacitani::DataUvolnena, this, [this](bool bitmapy) {
    emit ObrazUvolnen(bitmapy);
    // The SER reader went with the data: the player has nothing to play.
    if (!obraz_.SerSoubor) emit ZavritSer();
  });
  connect(n, &TNacitani::KonecNacteni, this, [this](TBitovaHloubka trida, bool barevny) {
    if (Prubeh) Prubeh->Skonci();
    emit NacitaniSkoncilo(trida, barevny);
  });
  connect(n, &TNacitani::UkazPrubeh, this, [this](bool ukazat) {
    if (!Prubeh) return;
    if (ukazat)
      Prubeh->Zacni();
    else
      Prubeh->Skonci();
  });

  connect(vykresleni_.get(), &TRizeniVykresleni::Selhalo, this, &TProhlizec::ChybaVykresleni);
  // The automatic stretch: its limits drop a typed maximum, its picture reaches the view and
  // every thumbnail of the grid.
  connect(vykresleni_.get(), &TRizeniVykresleni::LimityRoztazeni, this, [this](const TStavLimitu& cil) {
    volby_.VlastniLimit = false;
    NastavLimity(cil);
  });
  connect(vykresleni_.get(), &TRizeniVykresleni::Roztazeno, this, [this] {
    emit KrokPohledu(TKrokPrepinace::ZneplatniVystup);
    if (Sdileny().ZobrazNahledy) PozadejNahledy(-1);
  });
  connect(rotace_.get(), &TRotaceObrazu::BitmapaZmenena, this, [this] { emit KrokPohledu(TKrokPrepinace::OznacVyrez); });
  connect(rotace_.get(), &TRotaceObrazu::Otoceno, this, [this] {
    ::PrekontrolujPoziciLupy(lupa_, static_cast<int32_t>(obraz_.SirkaObrazu), static_cast<int32_t>(obraz_.VyskaObrazu));
    emit Otoceno();
  });

  // The switch to the grid and back.
  TRizeniNahledu* r = nahledy_.get();
  connect(r, &TRizeniNahledu::Prepnuto, this, [this](bool mrizka) {
    if (mrizka) {
      emit ZastavitPrezentaci();
      UkazPrehravacSer(false);
      emit NahledyPrepnuty(true);
      return;
    }
    emit NahledyPrepnuty(false);
    // The selected file is shown again (its SER reader was closed in the grid).
    const int radek = seznam_.AktualniRadek();
    if (seznam_.PlatnaPozice(radek)) {
      seznam_.IndexAktualnihoSouboru = radek;
      NactiSoubor(seznam_.Jmeno(radek));
    }
  });
  connect(r, &TRizeniNahledu::MrizkaOtevrena, this, [this] {
    emit MrizkaZastarala();
    // The grid shows no SER frames: the reader is closed, the player has nothing to play.
    emit ZavritSer();
    obraz_.SerSoubor.reset();
  });
  // Thumbnail runs: the progress strip, and a close that waited for a run's end.
  connect(r, &TRizeniNahledu::NahledHotov, this, &TProhlizec::NahledHotov);
  connect(r, &TRizeniNahledu::MrizkaPrekreslit, this, &TProhlizec::MrizkaPrekreslit);
  connect(r, &TRizeniNahledu::NastavPrubeh, this, [this](int32_t maximum, int32_t pozice) {
    if (Prubeh) Prubeh->NastavRozsah(maximum, pozice);
  });
  connect(r, &TRizeniNahledu::PosunPrubehu, this, [this](int32_t pozice) {
    if (Prubeh) Prubeh->Posun(pozice);
  });
  connect(r, &TRizeniNahledu::ZobrazPrubeh, this, [this](bool zobrazit) {
    if (Prubeh) Prubeh->ZobrazPas(zobrazit);
  });
  connect(r, &TRizeniNahledu::BehySkoncily, this, [this] {
    if (std::exchange(zavritPoNahledech_, false)) emit ZavritPoNahledech();
  });
  connect(&seznam_, &TModelSeznamu::Naplnen, this, &TProhlizec::MrizkaZastarala);
}

void TProhlizec::PrvotniSpusteni() {
  obraz_.TypOtevrenehoSouboru = tosZadny;
  obraz_.PocetPrvkuObrazu = 0;
  obraz_.TypDatObrazu = rdS16;
  obraz_.Rotace = {};
  TVystupyVykresleni& v = vykresleni_->Vystupy();
  v.BmpHstPuvodni.Nastav(255, VyskaHistogramu);
  v.BmpHst.Nastav(255, VyskaHistogramu);
}

// --- records

TVzorkyObrazu TProhlizec::VzorkyObrazu() const {
  const TZobrazenyObraz& o = obraz_;
  hodnotySouboru_.Nastav(o.Cesta, o.Otisk);
  return {o.DataObrazu.Data(),
          o.DataObrazu.Velikost(),
          o.PocetPrvkuObrazu > 0 ? o.TypDatObrazu : TypBezHodnoty,
          o.SirkaObrazu,
          o.VyskaObrazu,
          o.Normalizace,
          o.Prevod,
          o.Rotace,
          &hodnotySouboru_};
}

QString TProhlizec::TextChybyNacteni(TStavNacteni stav) {
  const auto Q = [](const std::string& t) { return QString::fromStdString(t); };
  switch (stav) {
    case TStavNacteni::Nacteno:
      return QString();
    case TStavNacteni::NelzePouzit:
      return Q(STR_CHYBA_SOUBORU);
    case TStavNacteni::ChybiLibRaw:
      return Q(STR_CHYBI_LIBRAW);
    case TStavNacteni::NelzePrecist:
      return Q(STR_NELZE_PRECIST);
    case TStavNacteni::RozsirenaData:
      return Q(STR_SOUBOR_OBSAHUJE_ROZSIRENA_DATA);
    case TStavNacteni::PrilisVelky:
      return Q(STR_PRILIS_VELKY_OBRAZ);
  }
  return QString();
}

std::string TProhlizec::JmenoZobrazeneho() const {
  return seznam_.PlatnaPozice(seznam_.IndexAktualnihoSouboru) ? seznam_.Jmeno(seznam_.IndexAktualnihoSouboru)
                                                              : std::string();
}

// --- the list

void TProhlizec::ZmenitRazeni(TRazeni razeni, bool vzestupne) {
  NastavRazeni(razeni, vzestupne);
  soubory_->ZmenitRazeni();
}

void TProhlizec::NastavRazeni(TRazeni razeni, bool vzestupne) {
  volby_.Razeni = razeni;
  volby_.Vzestupne = vzestupne;
}

void TProhlizec::Krok(int cil, bool opakovani, std::function<void()> znovu) {
  if (opakovani && Zaneprazdneno()) {
    // A held key steps as fast as files load: the repeat waits for the load (the latest one
    // wins) and then steps from the entry the list is on.
    Odloz(TPozadavek::Klavesa, std::move(znovu));
    return;
  }
  {
    const TRizeniSeznamu::TTicho ticho(*soubory_);
    seznam_.NastavAktualni(cil, QItemSelectionModel::ClearAndSelect);
  }
  soubory_->SeznamSouboruClick();
}

void TProhlizec::PrejdiNaRadek(int cil, int puvodni) {
  if (!seznam_.PlatnaPozice(cil)) return;
  {
    // Only the current line changes its selection; the selection's handler then loads it.
    const TRizeniSeznamu::TTicho ticho(*soubory_);
    seznam_.VyberRadek(puvodni, false);
    seznam_.NastavAktualni(cil, QItemSelectionModel::NoUpdate);
    seznam_.VyberRadek(cil, true);
  }
  soubory_->SeznamSouboruClick();
}

void TProhlizec::NactiSoubor(int pozice) {
  if (Zaneprazdneno()) {
    // The latest file asked for, by the list or the grid, is loaded when the work ends.
    Odloz(TPozadavek::Vyber, [this, pozice] { NactiSoubor(pozice); });
    return;
  }
  if (!seznam_.PlatnaPozice(pozice) || pozice == seznam_.IndexAktualnihoSouboru) return;
  seznam_.IndexAktualnihoSouboru = pozice;
  NactiSoubor(seznam_.Jmeno(pozice));
}

void TProhlizec::NactiSoubor(const std::string& jmeno) {
  // The slideshow's delay counts from the end of the load.
  emit DrzetPrezentaci(true);
  nacitani_->NactiSoubor(jmeno);
  emit DrzetPrezentaci(false);
}

void TProhlizec::VyberPrevzat() {
  if (Sdileny().ZobrazNahledy && !Sdileny().Koncime) emit NahledyNaZobrazeny();
}

void TProhlizec::PredCtenimAdresare(const std::string& adresar) {
  // The records go away with the folder: a run stops first; neither player goes on over it.
  nahledy_->PrerusitNahledy();
  emit ZastavitPrezentaci();
  emit ZavritSer();
  emit AdresarSeCte(adresar);
}

void TProhlizec::SeznamNaplnen() {
  // A folder read returns to the single image (the list is empty yet: nothing is loaded).
  if (Sdileny().ZobrazNahledy) nahledy_->PrepniNahledy();
  emit SouboryNacteny();
}

void TProhlizec::NeniCoZobrazit() {
  nacitani_->UvolniData(true);
  obraz_.Stav = TStavNacteni::Nacteno;
  parametry_.Vyprazdni();
  emit ParametryZmeneny();
  emit SeznamPrazdny();
}

void TProhlizec::PoCteniAdresare(size_t souboru) {
  emit PocetSouboruZmenen(souboru);
  emit ZamereniPohledu();
}

// --- IOknoMrizky

TStrukturaSouboru* TProhlizec::Zaznam(size_t pozice) {
  return pozice <= INT32_MAX ? seznam_.ZaznamNa(static_cast<int>(pozice)) : nullptr;
}

QString TProhlizec::JmenoSouboru(size_t pozice) const {
  return QString::fromStdString(seznam_.Jmeno(static_cast<int>(std::min<size_t>(pozice, INT32_MAX))));
}

void TProhlizec::NastavAktualniPolozku(int pozice) {
  const TRizeniSeznamu::TTicho ticho(*soubory_);
  seznam_.NastavAktualni(pozice, QItemSelectionModel::Select);
}

void TProhlizec::VyberPolozku(int pozice, bool vybrana) {
  const TRizeniSeznamu::TTicho ticho(*soubory_);
  seznam_.VyberRadek(pozice, vybrana);
}

void TProhlizec::ZrusVyberPolozek() {
  const TRizeniSeznamu::TTicho ticho(*soubory_);
  seznam_.ZrusVyber();
}

// --- limits and the stretch

void TProhlizec::NastavLimity(const TStavLimitu& cil) {
  volby_.Limity = PoNastaveniPosuvniku(volby_.Limity, cil);
  emit LimityNastaveny();
}

void TProhlizec::NastavLimityProNovyObraz(TReprezentaceDat predchozi) {
  // Under the reset policy every new image starts at 0 and its class maximum.
  const TBitovaHloubka trida = obraz_.BitovaHloubkaObrazu();
  TStavLimitu cil = ZmenTrackbaryNaRozsah(volby_.Limity, trida, predchozi, volby_.Politika, volby_.VlastniLimit);
  // A SER file takes the full range of its class: a typed maximum is dropped.
  if (obraz_.TypOtevrenehoSouboru == tosSer) {
    volby_.VlastniLimit = false;
    cil = LimitMaximum(PoNastaveniPosuvniku(volby_.Limity, cil), trida);
  }
  NastavLimity(cil);
}

void TProhlizec::ZmenaLimitu(bool horni, const TStavLimitu& posuvniky) {
  volby_.Limity = posuvniky;
  ProvedZmenuLimitu(horni);
}

void TProhlizec::PouzijUlozeneLimity(const TStavLimitu& posuvniky, bool vlastniLimit) {
  volby_.Limity = posuvniky;
  volby_.VlastniLimit = vlastniLimit;
}

void TProhlizec::NastavProcenta(double proMinimum, double proMaximum) {
  volby_.ProMinimum = proMinimum;
  volby_.ProMaximum = proMaximum;
}

void TProhlizec::ProvedZmenuLimitu(bool horni) {
  if (prace_.Bezi(TPrace::Nacitani) || prace_.Bezi(TPrace::Roztazeni)) {
    // A user's change while a load or a stretch sets the limits: done after that work.
    Odloz(TPozadavek::Vykresleni, [this, horni] { ProvedZmenuLimitu(horni); });
    return;
  }
  // The moved limit keeps the order; one change renders once.
  const TStavLimitu& l = volby_.Limity;
  if (const std::optional<double> oprava =
          horni ? OpravaHorni(l.HorniPozice, l.SpodniPozice) : OpravaSpodni(l.HorniPozice, l.SpodniPozice)) {
    TStavLimitu cil = l;
    (horni ? cil.HorniPozice : cil.SpodniPozice) = *oprava;
    NastavLimity(cil);
  } else {
    emit LimityNastaveny();
  }
  emit KrokPohledu(TKrokPrepinace::ZastavCasovac);
  const TReakceNaLimit r = ReakceNaLimit(seznam_.SouboryVSeznamu() > 0, Sdileny().ZobrazNahledy, tazeni_,
                                         pohled_.PriblizeniProcenta, volby_.Interpolace == TInterpolace::Zpozdene);
  // In the grid only the selected file's thumbnail is made anew.
  if (r.ObnovitNahledy) PozadejNahledy(seznam_.AktualniRadek());
  if (r.Vykreslit) {
    vykresleni_->PozadejVykresleni();
    emit KrokPohledu(TKrokPrepinace::ZneplatniVystup);
  }
  if (r.OznacitVyrez) emit KrokPohledu(TKrokPrepinace::OznacVyrez);
  if (r.SpustitCasovac) emit KrokPohledu(TKrokPrepinace::ZnovuSpustCasovac);
}

void TProhlizec::NastavTazeniPosuvniku(bool tazeni) {
  tazeni_ = tazeni;
  if (tazeni) return;
  // A drag ended: the side views repaint, the cut-out is made again, the grid follows.
  emit TazeniSkonceno();
  emit PrepocitatVyrez();
  if (Sdileny().ZobrazNahledy)
    PozadejNahledy(-1);
  else
    emit KrokPohledu(TKrokPrepinace::ZneplatniVystup);
}

void TProhlizec::NastavMaximumTridy() {
  volby_.VlastniLimit = false;
  NastavLimity(LimitMaximum(volby_.Limity, obraz_.BitovaHloubkaObrazu()));
  ProvedZmenuLimitu(true);
}

void TProhlizec::NastavZadanyLimit(int64_t limit) {
  if (limit != 0) {
    volby_.VlastniLimit = true;
    NastavLimity(LimitZadany(volby_.Limity, limit));
  }
  ProvedZmenuLimitu(true);
}

bool TProhlizec::OdlozProObraz(TPozadavek druh, void (TProhlizec::*akce)()) {
  if (!Zaneprazdneno()) return false;
  Odloz(druh, [this, akce, cislo = obraz_.Cislo] {
    if (obraz_.Cislo == cislo) (this->*akce)();
  });
  return true;
}

void TProhlizec::Roztahni() {
  if (OdlozProObraz(TPozadavek::Roztazeni, &TProhlizec::Roztahni)) return;
  AutomatickyRoztahni();
}

void TProhlizec::NastavPolitiku(TPolitikaLimitu politika, bool roztahnout) {
  if (volby_.Politika == politika) return;
  volby_.Politika = politika;
  emit VolbyZmeneny();
  // Choosing the automatic policy stretches at once.
  if (roztahnout && politika == TPolitikaLimitu::Automaticky) Roztahni();
}

// --- display switches

void TProhlizec::ZmenaPrepinace(TPrepinac prepinac, bool zapnuto) {
  using P = TPrepinac;
  switch (prepinac) {
    case P::GammaKorekce:
      volby_.GammaKorekce = zapnuto;
      break;
    case P::Inverze:
    case P::InverzeMenu:
      volby_.Inverze = zapnuto;
      break;
    case P::Superpixel:
    case P::SuperpixelMenu:
      volby_.Superpixel = zapnuto;
      break;
    default:
      return;  // not an on/off switch
  }
  ProvedPrepinac(prepinac);
}

void TProhlizec::ZmenaGammy(double gamma) {
  volby_.Gamma = gamma;
  ProvedPrepinac(TPrepinac::GammaHodnota);
}

void TProhlizec::ZmenaVzoruBayer(TVzorBayer vzor) {
  volby_.Bayer = vzor;
  ProvedPrepinac(TPrepinac::Bayer);
}

void TProhlizec::ZmenaMetodyPrekresleni(TMetodaPrekresleni metoda) {
  volby_.MetodaPrekresleni = metoda;
  ProvedPrepinac(TPrepinac::MetodaPrekresleni);
}

void TProhlizec::PouzijUlozenePrepinace(double gamma, bool korekce, bool inverze) {
  TSdilenyStav& s = Sdileny();
  volby_.Gamma = gamma;
  PrestavGammaLut(s, gamma);
  volby_.GammaKorekce = korekce;
  s.Aplikuj_Korekci = korekce;
  volby_.Inverze = inverze;
}

void TProhlizec::ProvedPrepinac(TPrepinac prepinac) {
  TSdilenyStav& s = Sdileny();
  TStavZobrazeni stav;
  stav.ObrazZobrazen = ObrazVykreslen();
  stav.ZobrazNahledy = s.ZobrazNahledy;
  stav.VytvarimNahledy = s.VytvarimNahledy;
  stav.GammaZapnuta = volby_.GammaKorekce;
  stav.Skalovani = volby_.Skalovat;
  stav.InterpolaceAutomaticky = volby_.Interpolace == TInterpolace::Zpozdene;
  stav.Lupa = volby_.RezimZobrazeni == TRezimZobrazeni::Lupa;
  using K = TKrokPrepinace;
  for (const K krok : KrokyPrepinace(prepinac, stav)) {
    switch (krok) {
      case K::NastavKorekci:
        s.Aplikuj_Korekci = volby_.GammaKorekce;
        break;
      case K::PrestavLut:
        PrestavGammaLut(s, volby_.Gamma);
        break;
      case K::PrepniPolozku:
      case K::ZaskrtniPolozku:
        break;  // the check marks follow the options
      case K::SladDvojce:
        emit VolbyZmeneny();
        // A menu twin sets its check box, which runs the box's own change.
        if (prepinac == TPrepinac::InverzeMenu) ProvedPrepinac(TPrepinac::Inverze);
        if (prepinac == TPrepinac::SuperpixelMenu) ProvedPrepinac(TPrepinac::Superpixel);
        break;
      default:
        ProvedKrok(krok);
        break;
    }
  }
}

void TProhlizec::ProvedKrok(TKrokPrepinace krok) {
  using K = TKrokPrepinace;
  switch (krok) {
    case K::Vykresli:
      vykresleni_->PozadejVykresleni();
      break;
    case K::ZastavNahledy:
      nahledy_->PrerusitNahledy();
      break;
    case K::VytvorNahledy:
      PozadejNahledy(-1);
      break;
    case K::ZneplatniPanelNahledu:
      emit MrizkaZastarala();
      break;
    case K::PrepocitejLupu:
      PrepocitejLupu();
      break;
    default:
      emit KrokPohledu(krok);  // the timer, the cut-out, the view's size, its repaint
      break;
  }
}

void TProhlizec::PrepniInverzi() {
  volby_.Inverze = !volby_.Inverze;
  emit VolbyZmeneny();
  ProvedPrepinac(TPrepinac::Inverze);
}

void TProhlizec::PrepniSuperpixel() {
  volby_.Superpixel = !volby_.Superpixel;
  emit VolbyZmeneny();
  ProvedPrepinac(TPrepinac::Superpixel);
}

void TProhlizec::PrepniSkalovani() {
  volby_.Skalovat = !volby_.Skalovat;
  emit VolbyZmeneny();
  emit KrokPohledu(TKrokPrepinace::VelikostPohledu);
  if (!volby_.Skalovat) emit PriblizeniPozadano(100);
}

void TProhlizec::PrepniInformace() {
  volby_.UkazInformace = !volby_.UkazInformace;
  emit InformaceZmeneny(volby_.UkazInformace);
}

void TProhlizec::NastavRezimZobrazeni(TRezimZobrazeni rezim) {
  volby_.RezimZobrazeni = rezim;
  emit RezimZobrazeniZmenen(rezim);
  emit KrokPohledu(TKrokPrepinace::ZneplatniVystup);
}

void TProhlizec::NastavRezimPrehravani(bool prehravani) {
  volby_.RezimPrehravani = prehravani;
  emit ZastavitPrezentaci();
  emit RezimPrehravaniZmenen(prehravani);
}

void TProhlizec::NastavNahledKamery(bool nahled) {
  volby_.NahledKamery = nahled;
  nacitani_->ZmenTypRawDat();
}

// --- the loupe

void TProhlizec::SpocitejObdelnikLupy(int32_t x, int32_t y) {
  if (Sdileny().Koncime) return;
  const TBitmapa32& zdroj = vykresleni_->ZdrojPohledu();
  const TGeometrieLupy g{pohled_.PriblizeniProcenta, volby_.Superpixel, zdroj.Sirka, zdroj.Vyska, sirkaLupy_,
                         vyskaLupy_};
  if (::SpocitejObdelnikLupy(lupa_, x, y, g)) emit LupaZmenena();
}

void TProhlizec::NastavVelikostLupy(int32_t sirka, int32_t vyska) {
  sirkaLupy_ = sirka;
  vyskaLupy_ = vyska;
  if (volby_.RezimZobrazeni == TRezimZobrazeni::Lupa) PrepocitejLupu();
}

// --- statistics, header, players

void TProhlizec::ZjistiMedian() {
  if (OdlozProObraz(TPozadavek::Median, &TProhlizec::ZjistiMedian)) return;
  // The record is taken before the computation: the result belongs to that file.
  TStrukturaSouboru* zaznam = seznam_.ZaznamNa(seznam_.IndexAktualnihoSouboru);
  if (!zaznam || zaznam->MedianZnam[0]) return;
  TVysledekMedianu v;
  const bool hodiny = PresypaciHodinyZapnuty();
  NastavPresypaciHodiny(true);
  const bool spocitano = nacitani_->ZjistiMedianZobrazeneho(v, Prubeh);
  if (Prubeh) Prubeh->SkonciMedian();
  if (!hodiny) NastavPresypaciHodiny(false);
  if (!spocitano) return;
  if (v.Platny[0]) {
    zaznam->MedianZnam = v.Platny;
    zaznam->MedianBarevny = v.Barevny;
    zaznam->Minimum = v.Minimum;
    zaznam->Maximum = v.Maximum;
    zaznam->Median = v.Median;
  }
  emit MedianZmenen();
}

void TProhlizec::SeradParametry() {
  ::SeradParametry(parametry_, PrioritaRazeni);
  emit ParametryZmeneny();
}

void TProhlizec::UkazOProgramu() {
  if (Zaneprazdneno()) {
    Odloz(TPozadavek::OProgramu, [this] { UkazOProgramu(); });
    return;
  }
  if (OknoOProgramu) OknoOProgramu();
}

bool TProhlizec::PrehrajNeboZastav() {
  if (volby_.RezimPrehravani && !Sdileny().ZobrazNahledy) {
    emit PrehrajNeboZastavPrezentaci();
    return true;
  }
  if (serViditelny_) {
    emit PrehrajNeboZastavSer();
    return true;
  }
  return false;
}

void TProhlizec::UkazPrehravacSer(bool ukazat) {
  serViditelny_ = ukazat;
  emit SerPrehravacZobrazen(ukazat);
}

void TProhlizec::PrezentaceBezi(bool bezi) {
  emit PrezentaceSpustena(bezi);
  if (!bezi && Prubeh) Prubeh->ZobrazPas(false);
}

ISerPrehravac::TCteni TProhlizec::ZobrazSnimekSer(uint64_t index) {
  if (!obraz_.SerSoubor) return TCteni::Zmizel;
  if (nacitani_->SouborZmizel()) {
    UkazPrehravacSer(false);
    return TCteni::Zmizel;
  }
  const bool precteno = nacitani_->NactiSnimekSer(index);
  obraz_.AktualniSnimekSer = index + 1;
  vykresleni_->Vykresli();
  emit KrokPohledu(TKrokPrepinace::ZneplatniVystup);
  return precteno ? TCteni::Precteno : TCteni::Neprecteno;
}

void TProhlizec::PrehravaniSerBezi(bool bezi) {
  Sdileny().PrehravaniPrehravamSer = bezi;
  emit PrehravaniSerSpusteno(bezi);
}

// --- thumbnails

void TProhlizec::PrepniNahledy() {
  if (Sdileny().Koncime) return;
  if (Zaneprazdneno()) {
    Odloz(TPozadavek::PrepnutiNahledu, [this] { PrepniNahledy(); });
    return;
  }
  nahledy_->PrepniNahledy();
}

void TProhlizec::PozadejNahledy(int32_t Index) {
  if (Sdileny().Koncime) return;
  if (Zaneprazdneno()) {
    // A run asked for by a load, a stretch or a render starts when that work has ended, so
    // that the window stays usable while it lasts; a run over every file covers one of a file.
    odlozenyBeh_ = prace_.Ceka(TPozadavek::BehNahledu) && odlozenyBeh_ != Index ? -1 : Index;
    Odloz(TPozadavek::BehNahledu, [this] {
      if (Sdileny().ZobrazNahledy) nahledy_->VytvorNahledy(odlozenyBeh_);
    });
    return;
  }
  nahledy_->VytvorNahledy(Index);
}

void TProhlizec::NastavNahledyIndividualne(bool individualne) {
  volby_.NahledyIndividualne = individualne;
  if (Sdileny().Koncime || seznam_.SouboryVSeznamu() == 0) return;
  PozadejNahledy(-1);
}

bool TProhlizec::ZastavNahledy() {
  const bool bezi = BehNahleduAktivni() || nahledy_->BehVPrubehu();
  nahledy_->PrerusitNahledy();
  return bezi;
}

uint64_t TProhlizec::ZobrazHromadneMazani(TPodkladyHromadnehoMazani podklady) {
  return OknoHromadnehoMazani ? OknoHromadnehoMazani(std::move(podklady)) : 0;
}

// --- exports

TObrazExportu TProhlizec::ObrazUlozeni(int co) {
  const TBitmapa32& b = co == 0 ? pohled_.BitmapaVyrezu : Vystupy().VystupniBitmapa;
  if (obraz_.SouborNelzeNacist() != 0 || b.Sirka <= 0 || b.Vyska <= 0 || b.Pixely.empty()) return {};
  if (co != 0) return {b.Pixely.data(), b.Sirka, b.Vyska, b.PixeluNaRadek};
  // The cut-out holds a margin around what is in sight: the view exports the part in sight.
  const TPravouhelnik o = pohled_.OblastVyrezu;
  const TPravouhelnik r = Prunik(Prunik(pohled_.Viditelne, pohled_.CelyObraz), o);
  if (r.w <= 0 || r.h <= 0 || o.w != b.Sirka || o.h != b.Vyska) return {};
  return {b.Pixely.data() + size_t(r.y - o.y) * size_t(b.PixeluNaRadek) + size_t(r.x - o.x), r.w, r.h,
          b.PixeluNaRadek};
}

QImage TProhlizec::ObrazSachovnice() {
  const TBitmapa32& b = Vystupy().VystupniBitmapa;
  if (BitmapaSePrekresluje() || b.Sirka <= 0 || b.Vyska <= 0 || sirkaLupy_ <= 0 || vyskaLupy_ <= 0) return {};
  TBitmapa32 c;
  c.Nastav(sirkaLupy_, vyskaLupy_);
  VykresliSachovnici(b, c);
  return JakoObraz(std::as_const(c)).copy();
}

void TProhlizec::ZobrazChybu(const std::string& text) {
  if (OknoZpravy)
    OknoZpravy->Zobraz(text, STR_CHYBA, 0);
  else
    std::fprintf(stderr, "kelvora: %s\n", text.c_str());
}

// --- shut-down

bool TProhlizec::MuzeZavrit(std::function<void()> zavri) {
  if (nahledy_->BehVPrubehu()) {
    // Asked for inside a thumbnail run's wait: the run stops, and the window closes once the
    // wait has returned.
    zavritPoNahledech_ = true;
    nahledy_->PrerusitNahledy();
    return false;
  }
  if (Zaneprazdneno()) {
    // A load, a render or a folder read runs: the window closes when it has ended.
    Odloz(TPozadavek::Zavreni, std::move(zavri));
    return false;
  }
  return true;
}

void TProhlizec::ZacniUkonceni() {
  Sdileny().Koncime = true;
  prace_.Zahod();
  emit ZastavitPrezentaci();
  emit ZavritSer();
  // Nothing repaints or reacts while the data go away.
  emit Ukoncuje();
}

void TProhlizec::Uvolni() {
  // No thumbnail worker may touch a record that goes away.
  nahledy_->Odpojeno = true;
  nahledy_->PrerusitNahledy();
  seznam_.Vyprazdni();
  nacitani_->UvolniData(true);
  pohled_.BitmapaVyrezu = TBitmapa32{};
  TVystupyVykresleni& v = vykresleni_->Vystupy();
  v.BmpHst = TBitmapa32{};
  v.BmpHstPuvodni = TBitmapa32{};
  UvolniVlakna();
  Sdileny().NactenyExif.reset();
}
