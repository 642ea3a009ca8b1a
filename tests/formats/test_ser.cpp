/*
 * Tests the SER video reader TSERsoubor against files built by the test helpers: SerSoubor writes
 * a header plus a chosen number of frames and optional trailing bytes, and SerSnimek gives the
 * bytes a frame is expected to hold. Each test writes its file into the fixture's temporary
 * folder, opens it with OtevriSerSoubor and then queries sizes, data kind, header rows or frames.
 * The open returns the frame count from the header, and a failed open returns 0. The tests check
 * that frame reads fail without touching the buffer whenever the frame or the buffer is out of
 * bounds, and that after ZavriSerSoubor the count is still reported while reads fail.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "formats/SER_format.h"
#include "support/ser_raw_pomoc.h"
#include "support/ser_writer.h"

namespace {

// Each test gets its own temporary folder; Zapis stores the bytes under the given name, a.ser by
// default, and returns the path for OtevriSerSoubor.
struct SerTest : ::testing::Test {
  TDocasnaSlozka slozka;
  std::string Zapis(const std::vector<uint8_t>& bajty, const char* jmeno = "a.ser") {
    const std::string cesta = slozka.Cesta(jmeno);
    ZapisSouborTestu(cesta, bajty);
    return cesta;
  }
};

// In these tests only ColorID 100 and 101 are colour, with three samples per pixel; every other
// ColorID, including unlisted ones such as 1 or 99, is expected to read as mono.
bool JeBarevny(int32_t c) { return c == 100 || c == 101; }

// Every listed ColorID and a few unlisted ones, at every depth: kind, sizes and frame bytes.
TEST_F(SerTest, EveryColorIdAndDepthReadsRawFrames) {
  const int32_t barvy[] = {0, 8, 9, 10, 11, 16, 17, 18, 19, 100, 101, 1, 5, 7, 12, 15, 20, 99};
  for (int32_t colorId : barvy) {
    for (int32_t hloubka = 1; hloubka <= 16; ++hloubka) {
      SCOPED_TRACE(testing::Message() << "ColorID " << colorId << " depth " << hloubka);
      SerHlavicka h;
      h.colorId = colorId;
      h.hloubka = hloubka;
      h.sirka = 5;
      h.vyska = 3;
      h.pocetSnimku = 2;
      const std::string cesta = Zapis(SerSoubor(h, 2, {0xEE, 0xEE, 0xEE}));  // a trailer that is never read

      TSERsoubor ser;
      // The open returns the header's frame count; passing nullptr as the table means no header
      // rows are written.
      ASSERT_EQ(ser.OtevriSerSoubor(cesta, nullptr), 2u);
      // Depths 1..8 take one byte per sample and 9..16 take two; e.g. ColorID 101 at depth 12
      // gives 15 pixels × 2 bytes × 3 = 90 bytes per frame.
      const uint64_t bajtu = hloubka <= 8 ? 1 : 2;
      const TReprezentaceDat typ =
          JeBarevny(colorId) ? (bajtu == 1 ? rdRGB8 : rdRGB16) : (bajtu == 1 ? rdU8 : rdU16);
      EXPECT_EQ(ser.TypDat(), typ);
      EXPECT_EQ(ser.Sirka(), 5u);
      EXPECT_EQ(ser.Vyska(), 3u);
      EXPECT_EQ(ser.PocetPixelu(), 15u);
      EXPECT_EQ(ser.PocetSnimku(), 2u);
      EXPECT_EQ(ser.VelikostSnimku(), 15u * bajtu * (JeBarevny(colorId) ? 3 : 1));
      TRozmerSnimkuSer r;
      ASSERT_TRUE(ser.RozmerSnimku(r));
      EXPECT_EQ(r.Sirka, 5u);
      EXPECT_EQ(r.Vyska, 3u);
      EXPECT_EQ(r.Pixelu, 15u);
      EXPECT_EQ(r.Bajtu, ser.VelikostSnimku());
      EXPECT_EQ(r.TypDat, typ);

      // Frames are compared byte for byte with what the helper wrote, so the reader must hand back
      // the raw frame bytes as stored.
      for (uint32_t i = 0; i < 2; ++i) {
        std::vector<uint8_t> buf(ser.VelikostSnimku());
        ASSERT_TRUE(ser.NactiSerSnimek(i, buf.data(), buf.size()));
        EXPECT_EQ(buf, SerSnimek(h, i));
      }
      ser.ZavriSerSoubor();
    }
  }
}

// A frame read with steps: the same bytes, read in pieces, each followed by a step that tells
// the bytes read of the frame's; a frame that is not wholly in the file gives no steps.
TEST_F(SerTest, AFrameReadWithStepsTellsTheBytesRead) {
  // A progress sink that records only the (done, total) pairs passed to KrokCteni and ignores the
  // other callbacks.
  struct TKroky : IProgress {
    std::vector<std::pair<uint64_t, uint64_t>> kroky;
    void FAktualizujPozici(int32_t) override {}
    void NastavViditelny(bool) override {}
    void KrokCteni(uint64_t hotovo, uint64_t celkem) override { kroky.emplace_back(hotovo, celkem); }
  };
  SerHlavicka h;
  h.sirka = 4096;
  h.vyska = 768;
  h.hloubka = 16;  // 6 MiB: two pieces
  h.pocetSnimku = 3;  // the third is not in the file
  // Only two frames are written while the header claims three, yet the open below still returns
  // the header's 3.
  const std::string cesta = Zapis(SerSoubor(h, 2));
  TSERsoubor ser;
  ASSERT_EQ(ser.OtevriSerSoubor(cesta, nullptr), 3u);
  const uint64_t bajtu = ser.VelikostSnimku();
  std::vector<uint8_t> buf(bajtu);
  TKroky kroky;
  ASSERT_TRUE(ser.NactiSerSnimek(1, buf.data(), buf.size(), &kroky));
  EXPECT_EQ(buf, SerSnimek(h, 1));
  const uint64_t kus = TCtenySoubor::KusCteni;
  // The first step comes after one piece of KusCteni bytes and the second after the remainder,
  // each reporting the whole frame size as the total; with a 4096 × 768 × 2 = 6 MiB frame this
  // expects exactly two pieces.
  EXPECT_EQ(kroky.kroky, (std::vector<std::pair<uint64_t, uint64_t>>{{kus, bajtu}, {bajtu, bajtu}}));
  kroky.kroky.clear();
  // Frame 2 is not wholly in the file, so the read is refused before any piece is read and no step
  // is reported.
  EXPECT_FALSE(ser.NactiSerSnimek(2, buf.data(), buf.size(), &kroky));
  EXPECT_TRUE(kroky.kroky.empty());
}

TEST_F(SerTest, HeaderRowsInOrder) {
  SerHlavicka h;
  h.fileId = "ABCDEFGHIJKLMN";  // 14 bytes, no zero byte: taken whole
  h.luId = -7;
  h.colorId = 101;
  h.littleEndian = 1;
  h.sirka = 2;
  h.vyska = 1;
  h.hloubka = 12;
  h.pocetSnimku = 1;
  h.pozorovatel = std::string(40, 'o');  // exactly 40 characters without a zero byte
  // UTF-8 bytes that are expected back unchanged in the Instrument row.
  h.pristroj = "Kamera \xc5\xa1\xc3\xad";
  h.dalekohled = "";
  h.cas = -123456789012345;
  // The negative local time is expected back printed as a signed 64-bit number.
  h.casUtc = 637000000000000000;
  const std::string cesta = Zapis(SerSoubor(h, 1));

  // The table starts with a stale row, and the expected rows below leave it out, so opening
  // replaces the table's contents rather than appending to them.
  TabulkaVPameti t;
  t.PridejRadek("stale", "row");
  TSERsoubor ser;
  ASSERT_EQ(ser.OtevriSerSoubor(cesta, &t), 1u);
  const std::vector<std::pair<std::string, std::string>> ocekavane = {
      {"Capture program", "ABCDEFGHIJKLMN"},
      {"SER ID", "-7"},
      {"Data format", "101"},
      {"Endian", "1"},
      {"Width", "2"},
      {"Height", "1"},
      {"Color depth", "12"},
      {"Frames count", "1"},
      {"Observer", std::string(40, 'o')},
      {"Instrument", "Kamera \xc5\xa1\xc3\xad"},
      {"Telescope / lens", ""},
      {"Time", "-123456789012345"},
      {"Time (UTC)", "637000000000000000"},
  };
  EXPECT_EQ(t.radky, ocekavane);

  // The keys come from the interface texts in force.
  NastavTextyHlavickySer(
      [](int cislo) -> const char* { return cislo == 135 ? "Počáteční čas snímání" : "k"; });
  TSERsoubor ser2;
  ASSERT_EQ(ser2.OtevriSerSoubor(cesta, &t), 1u);
  // The texts are set back to nullptr right after the open, so the replacement keys do not carry
  // over into later opens.
  NastavTextyHlavickySer(nullptr);
  ASSERT_EQ(t.radky.size(), 13u);
  // Row 0 takes its key from the text callback, while row 3 keeps "Endian", so not every key comes
  // from the texts; row 12 is text 135 with " (UTC)" appended.
  EXPECT_EQ(t.radky[0].first, "k");
  EXPECT_EQ(t.radky[3].first, "Endian");
  EXPECT_EQ(t.radky[12].first, "Počáteční čas snímání (UTC)");
}

// Bad headers: the frame count returned, and whether the 13 rows were written.
TEST_F(SerTest, BadHeaders) {
  struct Pripad {
    const char* nazev;
    SerHlavicka h;
    uint32_t zapsanychSnimku;  // frames actually written after the header
    uint32_t navic;            // bytes written after those frames
    uint64_t snimku;           // expected result of the open
    bool radky;                // the 13 rows are written
  };
  auto H = [](int32_t colorId, int32_t sirka, int32_t vyska, int32_t hloubka, int32_t pocet) {
    SerHlavicka h;
    h.colorId = colorId;
    h.sirka = sirka;
    h.vyska = vyska;
    h.hloubka = hloubka;
    h.pocetSnimku = pocet;
    return h;
  };
  // A zero width, height or frame count, or a depth outside 1..16, gives 0 frames with the 13 rows
  // still written, while ColorID 102 or -1 and negative sizes give no rows. 2147483647² × 6 bytes
  // exceeds 2^64, which the overflow case checks.
  const Pripad pripady[] = {
      {"one 1x1 8-bit frame", H(0, 1, 1, 8, 1), 1, 0, 1, true},
      {"FrameCount 0", H(0, 4, 4, 8, 0), 1, 0, 0, true},
      {"FrameCount -1", H(0, 4, 4, 8, -1), 1, 0, 0, true},
      {"width 0", H(0, 0, 4, 8, 1), 1, 1, 0, true},
      {"height 0", H(0, 4, 0, 8, 1), 1, 1, 0, true},
      {"width 70000, frame missing", H(0, 70000, 4, 8, 1), 0, 1000, 0, true},
      {"depth 0", H(0, 4, 4, 0, 1), 1, 0, 0, true},
      {"depth 17", H(0, 4, 4, 17, 1), 1, 0, 0, true},
      {"depth -8", H(0, 4, 4, -8, 1), 1, 0, 0, true},
      {"ColorID 102", H(102, 4, 4, 8, 1), 1, 0, 0, false},
      {"ColorID -1", H(-1, 4, 4, 8, 1), 1, 0, 0, false},
      {"negative width", H(0, -4, 4, 8, 1), 1, 0, 0, false},
      {"negative height", H(0, 4, -4, 8, 1), 1, 0, 0, false},
      {"frame 0 cut short", H(100, 4, 4, 16, 1), 0, 95, 0, true},
      {"65535 x 65535 RGB 16-bit in a small file", H(100, 65535, 65535, 16, 1), 0, 1000, 0, true},
      {"size overflows 64 bits", H(100, 2147483647, 2147483647, 16, 3), 0, 1000, 0, true},
      {"FrameCount 2^31-1, one frame", H(0, 4, 4, 8, 2147483647), 1, 0, 2147483647, true},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    // The extra bytes, all of value 1, follow the written frames and make the file longer without
    // completing another frame.
    std::vector<uint8_t> bajty = SerSoubor(p.h, p.zapsanychSnimku, std::vector<uint8_t>(p.navic, 1));
    const std::string cesta = Zapis(bajty);
    TabulkaVPameti t;
    TSERsoubor ser;
    EXPECT_EQ(ser.OtevriSerSoubor(cesta, &t), p.snimku);
    EXPECT_EQ(ser.PocetSnimku(), p.snimku);
    // PocetCelychSnimku is the number of frames wholly in the file, capped at the header's count.
    EXPECT_EQ(ser.PocetCelychSnimku(), std::min<uint64_t>(p.snimku, p.zapsanychSnimku));
    EXPECT_EQ(t.radky.size(), p.radky ? 13u : 0u);
  }
}

TEST_F(SerTest, HeaderOnlyAndTooShortFilesFail) {
  SerHlavicka h;
  TabulkaVPameti t;
  TSERsoubor ser;
  EXPECT_EQ(ser.OtevriSerSoubor(Zapis(SerHlavickaBajty(h)), &t), 0u);  // 178 bytes
  std::vector<uint8_t> kratky = SerHlavickaBajty(h);
  kratky.resize(100);
  // A header cut to 100 bytes and an empty file both fail, like a header with no frame after it.
  EXPECT_EQ(ser.OtevriSerSoubor(Zapis(kratky), &t), 0u);
  EXPECT_EQ(ser.OtevriSerSoubor(Zapis({}), &t), 0u);
  EXPECT_EQ(t.radky.size(), 0u);
  // After the failed opens, a frame read fails as well.
  EXPECT_FALSE(ser.NactiSerSnimek(0, kratky.data(), kratky.size()));
}

TEST_F(SerTest, WideFrameKeepsItsSizeButReportsWidthZero) {
  SerHlavicka h;
  h.sirka = 70000;
  h.vyska = 1;
  TSERsoubor ser;
  ASSERT_EQ(ser.OtevriSerSoubor(Zapis(SerSoubor(h, 1)), nullptr), 1u);
  // A width above 65535 is reported as 0, while the pixel count and frame size keep the real
  // 70000.
  EXPECT_EQ(ser.Sirka(), 0u);
  EXPECT_EQ(ser.Vyska(), 1u);
  EXPECT_EQ(ser.PocetPixelu(), 70000u);
  EXPECT_EQ(ser.VelikostSnimku(), 70000u);
  std::vector<uint8_t> buf(70000);
  EXPECT_TRUE(ser.NactiSerSnimek(0, buf.data(), buf.size()));
  EXPECT_EQ(buf, SerSnimek(h, 0));
  // ...which no frame user can hold.
  TRozmerSnimkuSer r;
  // Bajtu is preset to 1 to show that the failing call resets it to 0.
  r.Bajtu = 1;
  EXPECT_FALSE(ser.RozmerSnimku(r));
  EXPECT_EQ(r.Bajtu, 0u);
}

// The frame size every frame user allocates: the widest and tallest frames a user can hold,
// and a reader that is not open.
TEST_F(SerTest, FrameSizeForTheFrameUsers) {
  struct Pripad {
    int32_t colorId, sirka, vyska, hloubka;
    bool platny;
    uint64_t bajtu;
  };
  // 65535 is accepted on either side and 65536 is refused; ColorID 101 at depth 16 takes 6 bytes
  // per pixel, so 1 × 65535 gives 6 × 65535 bytes.
  const Pripad pripady[] = {
      {0, 65535, 1, 8, true, 65535},        {101, 1, 65535, 16, true, 6 * 65535},
      {8, 3, 2, 12, true, 12},              {0, 65536, 1, 8, false, 0},
      {100, 1, 65536, 8, false, 0},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(testing::Message() << p.sirka << " x " << p.vyska << " ColorID " << p.colorId);
    SerHlavicka h;
    h.colorId = p.colorId;
    h.sirka = p.sirka;
    h.vyska = p.vyska;
    h.hloubka = p.hloubka;
    TSERsoubor ser;
    ASSERT_EQ(ser.OtevriSerSoubor(Zapis(SerSoubor(h, 1)), nullptr), 1u);
    TRozmerSnimkuSer r;
    EXPECT_EQ(ser.RozmerSnimku(r), p.platny);
    EXPECT_EQ(r.Bajtu, p.bajtu);
  }
  // A reader that was never opened and one whose open failed both refuse to report a frame size.
  TSERsoubor zadny;
  TRozmerSnimkuSer r;
  EXPECT_FALSE(zadny.RozmerSnimku(r));
  EXPECT_EQ(zadny.OtevriSerSoubor(slozka.Cesta("missing.ser"), nullptr), 0u);
  EXPECT_FALSE(zadny.RozmerSnimku(r));
}

TEST_F(SerTest, FrameReadsOutsideTheFileOrTheBufferFail) {
  SerHlavicka h;
  h.sirka = 4;
  h.vyska = 4;
  h.hloubka = 16;
  h.pocetSnimku = 2147483647;  // claims far more frames than the file holds
  std::vector<uint8_t> bajty = SerSoubor(h, 2);
  bajty.resize(bajty.size() + 10);  // part of frame 2
  TSERsoubor ser;
  ASSERT_EQ(ser.OtevriSerSoubor(Zapis(bajty), nullptr), 2147483647u);
  EXPECT_EQ(ser.PocetCelychSnimku(), 2u);  // frame 2 is cut short

  // The frame is 4 × 4 × 2 = 32 bytes; the buffer has 8 more bytes filled with 0xAB to catch
  // writes past the frame.
  std::vector<uint8_t> buf(ser.VelikostSnimku() + 8, 0xAB);
  const std::vector<uint8_t> puvodni = buf;
  EXPECT_TRUE(ser.NactiSerSnimek(1, buf.data(), ser.VelikostSnimku()));
  EXPECT_TRUE(std::equal(buf.begin(), buf.begin() + 32, SerSnimek(h, 1).begin()));
  EXPECT_EQ(buf[32], 0xAB);  // nothing written past the frame

  buf = puvodni;
  EXPECT_FALSE(ser.NactiSerSnimek(2, buf.data(), buf.size()));           // partly past the end
  EXPECT_FALSE(ser.NactiSerSnimek(2147483646, buf.data(), buf.size()));  // far past the end
  // Neither an index equal to the count nor the largest uint64_t may wrap into a valid offset;
  // each failing read must leave the buffer as it was.
  EXPECT_FALSE(ser.NactiSerSnimek(2147483647, buf.data(), buf.size()));  // index = frame count
  EXPECT_FALSE(ser.NactiSerSnimek(std::numeric_limits<uint64_t>::max(), buf.data(), buf.size()));
  EXPECT_EQ(buf, puvodni);
  EXPECT_FALSE(ser.NactiSerSnimek(0, buf.data(), ser.VelikostSnimku() - 1));  // buffer too small
  EXPECT_EQ(buf, puvodni);
  // A null buffer is refused.
  EXPECT_FALSE(ser.NactiSerSnimek(0, nullptr, 0));

  ser.ZavriSerSoubor();
  // Closing keeps the header's frame count but stops all reads.
  EXPECT_EQ(ser.PocetSnimku(), 2147483647u);
  EXPECT_FALSE(ser.NactiSerSnimek(0, buf.data(), buf.size()));
  EXPECT_EQ(buf, puvodni);
}

TEST_F(SerTest, OnlyRegularFilesOpen) {
  TSERsoubor ser;
  EXPECT_EQ(ser.OtevriSerSoubor(slozka.Cesta("missing.ser"), nullptr), 0u);
  const std::string adresar = slozka.Cesta("dir.ser");
  ASSERT_EQ(mkdir(adresar.c_str(), 0700), 0);
  EXPECT_EQ(ser.OtevriSerSoubor(adresar, nullptr), 0u);
  const std::string fifo = slozka.Cesta("fifo.ser");
  // Opening a FIFO with no writer could block; the open has to refuse it at once.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ser.OtevriSerSoubor(fifo, nullptr), 0u);  // refused without blocking
}

TEST_F(SerTest, ReopeningReplacesTheFile) {
  SerHlavicka a;
  a.pocetSnimku = 3;
  SerHlavicka b;
  b.colorId = 100;
  b.hloubka = 10;
  b.sirka = 2;
  b.vyska = 2;
  TSERsoubor ser;
  ASSERT_EQ(ser.OtevriSerSoubor(Zapis(SerSoubor(a, 3), "a.ser"), nullptr), 3u);
  ASSERT_EQ(ser.OtevriSerSoubor(Zapis(SerSoubor(b, 1), "b.ser"), nullptr), 1u);
  // The second file's ColorID 100 at depth 10 replaces the first's kind with RGB16.
  EXPECT_EQ(ser.TypDat(), rdRGB16);
  std::vector<uint8_t> buf(ser.VelikostSnimku());
  ASSERT_TRUE(ser.NactiSerSnimek(0, buf.data(), buf.size()));
  EXPECT_EQ(buf, SerSnimek(b, 0));
  // Frame 1 existed in the first file but not in the second, so the read fails.
  EXPECT_FALSE(ser.NactiSerSnimek(1, buf.data(), buf.size()));
}

}  // namespace
