// FITS primary header and data unit reader.
//
// A reader is made for one file: Otevri (or the constructor), ReadHeader once, then at most
// one ReadImage or any number of ReadRows. Only the primary header and data unit are read;
// extensions are never looked at. The header is read in 2880-byte blocks; every card is kept with its 80 original bytes.
// One reader is used by one thread at a time; different readers may run in parallel.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/definice.h"
#include "common/rozhrani.h"
#include "common/soubor_io.h"

// One stored header card: its 80 bytes, and where its keyword and value lie in them (a long
// header costs its own size, no text is held twice).
struct TFitHeaderLine {
  // The card exactly as stored in the file.
  std::array<char, 80> Card{};
  uint8_t DelkaKlice = 0;
  uint8_t ZacatekHodnoty = 0;
  uint8_t DelkaHodnoty = 0;

  // Columns from 1 up to, not including, the first blank or "=" (may be empty).
  std::string_view Key() const { return {Card.data(), DelkaKlice}; }
  // The rest of the card after the blanks and "=" that follow the keyword, trimmed of blanks
  // and control characters at both ends; a comment after "/" and string quotes stay in it.
  std::string_view Value() const { return {Card.data() + ZacatekHodnoty, DelkaHodnoty}; }
};

class TFitsReader {
 public:
  static constexpr uint64_t VelikostBloku = 2880;
  static constexpr uint64_t VelikostKarty = 80;
  // A header that runs past this many blocks without END is unusable.
  static constexpr uint64_t MaxBlokuHlavicky = 10000;

  TFitsReader() = default;
  // Opens the file; see Otevri. A reader whose file could not be opened has no file and its
  // ReadHeader returns false.
  explicit TFitsReader(const std::string& cesta) { Otevri(cesta); }
  TFitsReader(const TFitsReader&) = delete;
  TFitsReader& operator=(const TFitsReader&) = delete;

  // Opens a regular file read-only (UTF-8 path). A folder, FIFO or device is refused.
  TCtenySoubor::Vysledek Otevri(const std::string& cesta);
  bool MaSoubor() const { return soubor_.Otevreny(); }
  uint64_t VelikostSouboru() const { return soubor_.Velikost(); }
  // The open file's descriptor (-1 when none), for fstat and copying its bytes.
  int Fd() const { return soubor_.Fd(); }

  // Reads and interprets the header cards. True when the header is usable: END seen, NAXIS 2
  // or 3, NAXIS1, NAXIS2 (and NAXIS3 when given) positive, BITPIX one of 8, 16, 32, 64, -32,
  // -64, 80, valid BZERO and a positive BSCALE. Kind, DataOffset and BytesPerSample are set
  // whatever the result, and the cards read so far stay stored.
  bool ReadHeader();

  // Converts the data unit into `buffer` (at least VelikostVystupu() bytes, `kapacita` is its
  // size) in the layout of Kind. Returns the bytes written, 0 when nothing was converted: no
  // usable header, a data unit shorter than the header says, no converter for BITPIX and Kind,
  // a buffer that is too small, no memory for the temporary block or a read error.
  // `progress` (may be null) is moved at the checkpoints of the converter family's table of
  // progress (at the quarters of each pass of a member that reports any), at most every
  // 200 ms, on the calling thread; its KrokCteni is called there every few milliseconds (after
  // every piece of about a quarter million elements with one thread, after every batch of
  // pieces with several, after every piece of a read made before the conversion), always
  // outside any job of the recompute pool, so that it may let messages run. A member that
  // reports no progress tells there the elements converted of all (0 of 0 during a read made
  // before the conversion); one that reports its own tells 0 of 0. `vlaken` > 1 lets large
  // conversions run on that many threads (the calling thread included), which take the pieces
  // as each gets free; thumbnail workers pass 1.
  // `histogram` (may be null) receives the data histograms of the converted samples, counted
  // while they are converted, for the 8-, 16- and 32-bit integer kinds, mono and colour (0 to
  // 9), and the 64- and 80-bit float kinds (14, 15), of at most 2^32 - 1 pixels: 65,536 bins
  // per channel, R, G, B one after the other for colour, a sample's bin being an 8-bit value
  // x 256, a 16-bit value, the upper half of a 32-bit value, or a float's BinPlovouci (NaN in
  // none). It is left empty for every other kind (the 32-bit floats are rescaled after the
  // read, see NactiFitSoubor), when its count arrays cannot be had, and when nothing was
  // converted.
  uint64_t ReadImage(void* buffer, uint64_t kapacita, IProgress* progress = nullptr, unsigned vlaken = 1,
                     std::vector<uint64_t>* histogram = nullptr);

  // As ReadImage for the `pocet` rows from row `prvni` (of every plane, interleaved for the
  // colour kinds) with positioned reads of those rows only: `buffer` receives
  // pocet x Naxis1 pixels. May be called any number of times after ReadHeader. The whole data
  // unit must lie in the file, as for ReadImage; rows outside the image give 0. MinValue and
  // MaxValue are those of the rows read.
  uint64_t ReadRows(uint64_t prvni, uint64_t pocet, void* buffer, uint64_t kapacita);

  // The data unit's samples [prvni, prvni + pocet) as stored, the planes one after another
  // (R, G, B for three planes, PocetVzorku() samples in all), in this machine's byte order:
  // BITPIX 8 unchanged, 16 and 32 with the top bit inverted (the stored value plus 2^15 or
  // 2^31, read as unsigned, so that they order as unsigned numbers), 64 as signed integers,
  // -32 and -64 as floats, 80 as stored. No scaling. `buffer` receives them from its start;
  // `kapacita` is its size. `vlaken` > 1 lets large reads run on that many threads; nothing is
  // reported. Returns the bytes written, 0 with no usable header, a data unit shorter than
  // the header says, a range outside it, a buffer that is too small or a read error.
  uint64_t ReadStoredSamples(uint64_t prvni, uint64_t pocet, void* buffer, uint64_t kapacita,
                             unsigned vlaken = 1);
  // The kind whose samples ReadStoredSamples gives (one channel): 0, 3, 7, 12, 10, 14 or 15.
  TReprezentaceDat DruhUlozenych() const;
  // How a sample of ReadStoredSamples gives the file's value: BZERO + BSCALE x (s - the offset
  // its top bit's inversion added).
  TPrevodHodnot PrevodUlozenych() const;
  uint64_t PocetVzorku() const;  // PocetPixelu() x PocetRovin()

  // Closes the file and empties HeaderLines; the fields keep their values.
  void Free();

  // Derived sizes; 0 when a product overflows 64 bits.
  uint64_t PocetPixelu() const;       // Naxis1 x Naxis2
  uint64_t PocetRovin() const;        // 3 for the colour kinds, else 1
  uint64_t SirkaVstupu() const;       // bytes of one stored sample: |BITPIX| / 8
  uint64_t VelikostVstupu() const;    // bytes of the data unit the conversion reads
  uint64_t VelikostVystupu() const;   // bytes ReadImage writes
  // The header promises at least one pixel, and its whole data unit lies in the file (checked
  // before anything is sized by the header).
  bool DataVSouboru() const;

  std::vector<TFitHeaderLine> HeaderLines;  // in file order; END is not stored
  uint64_t HeaderLineCount = 0;
  uint64_t DataOffset = 0;  // start of the data unit, a multiple of 2880
  uint64_t Naxis1 = 0;      // width
  uint64_t Naxis2 = 0;      // height
  uint64_t Naxis = 0;
  uint64_t Naxis3 = 0;      // number of planes; 1 when absent (only 3 with NAXIS 3 means colour)
  TReprezentaceDat Kind = rdU8;
  bool Extend = false;      // an EXTEND card was seen (whatever its value)
  bool EndSeen = false;     // the END card was found
  uint8_t BytesPerSample = 0;
  double BZero = 0;
  double BScale = 0;
  int8_t BitPix = 0;        // 8, 16, 32, -32, 64, -64 or 80; 0 when absent or not recognised
  // Smallest and largest finite converted sample of the floating-point kinds 10, 11, 14 and 15
  // (over all three channels for kind 11); both 0 when there is none. Other kinds leave them 0.
  double MinValue = 0;
  double MaxValue = 0;
  IProgress* Progress = nullptr;
  // The clock that spaces the progress reports 200 ms apart; the steady clock when null.
  using THodiny = std::chrono::steady_clock::time_point (*)();
  THodiny Hodiny = nullptr;

 private:
  void InterpretujKartu(std::string_view klic, std::string_view hodnota);
  uint64_t Preved(uint64_t prvni, uint64_t radku, void* buffer, uint64_t kapacita, IProgress* progress,
                  unsigned vlaken, std::vector<uint64_t>* histogram);

  TCtenySoubor soubor_;
  bool pouzitelna_ = false;
};

// The data kind that BITPIX, BSCALE and BZERO lead to (mono; colour is decided from NAXIS3).
// Fractional scaling of 64-bit integers, and whole-number scaling that does not fit signed
// 64-bit integers, give kind 14.
TReprezentaceDat UrciDruhDat(int bitpix, double bscale, double bzero);

// True for the kinds whose histogram ReadImage counts while converting.
bool PocitaHistogramPriCteni(TReprezentaceDat kind);
