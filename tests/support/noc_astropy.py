#!/usr/bin/python3
"""Writes FITS frames with astropy and the statistics numpy gives for them.

Usage: noc_astropy.py FOLDER

FOLDER receives the frames and "ocekavane.csv": one line per frame, the file name, the number
of channels, then minimum, median and maximum of each channel as Python's shortest exact
float text. The statistics are those of the physical values BZERO + BSCALE x stored, taken in
float64 from the stored samples as the file holds them, over the finite values; the median is
numpy's median, and every frame has an even count of finite values per channel, so it is the
mean of the two middle values.

Frames:
  noc_<storage>_<n>.fits  the same night of star fields in every storage: u16 (BITPIX 16 with
      BZERO 32768), s16 (BITPIX 16), s16z100 (BITPIX 16, BZERO 100), h16 (BITPIX 16, BSCALE 0.5),
      s32 (BITPIX 32), f32 (BITPIX -32), f64 (BITPIX -64). Frame 0 is the reference (median
      1000); the others sit on both sides of the 5 % range around it, frame 1 is a copy.
  rgb_<storage>.fits  a colour star field (NAXIS3 = 3) in u16, h16 and f32.
  jemny_f32.fits, jemny_f64.fits  fractional values (no two storages agree on these).
  hlidky_*.fits  float frames around 1000 with sentinel pixels: -1e30, NaN, +-Inf, +-3.4e38.
  nuly_f32.fits  all zeros.
"""
import os
import sys

import numpy as np
from astropy.io import fits

W, H = 64, 48

# Medians of the night's frames against the reference's 1000 at 5 %: the range is 950 .. 1050.
NOC = [1000.0, 1000.0, 1050.0, 1050.5, 950.0, 949.5, 1020.0, 700.0]


def hvezdne_pole(median, sirka=W, vyska=H, seed=1):
    """Whole numbers 0 .. 16000 with the given median (a whole number or a half)."""
    rng = np.random.default_rng(seed)
    n = sirka * vyska
    nizke = int(np.floor(median))
    vysoke = int(np.ceil(median))
    pod = rng.integers(max(0, nizke - 300), nizke + 1, n // 2 - 1)
    nad = rng.integers(vysoke, vysoke + 300, n // 2 - 1)
    hvezdy = rng.integers(vysoke, 16000, 40)
    nad[: len(hvezdy)] = hvezdy
    hodnoty = np.concatenate([pod, [nizke], [vysoke], nad]).astype(np.float64)
    rng.shuffle(hodnoty)
    return hodnoty.reshape(vyska, sirka)


# Storages astropy writes from the array's own type, and those it scales into BITPIX 16
# (BSCALE, BZERO).
TYPY = {"u16": np.uint16, "s16": np.int16, "s32": np.int32, "f32": np.float32, "f64": np.float64}
SKALOVANE = {"s16z100": (1.0, 100.0), "h16": (0.5, 0.0)}


def zapis(cesta, fyzikalni, ulozeni):
    if ulozeni in SKALOVANE:
        bscale, bzero = SKALOVANE[ulozeni]
        hdu = fits.PrimaryHDU(fyzikalni.astype(np.float64))
        hdu.scale("int16", bscale=bscale, bzero=bzero)
    else:
        hdu = fits.PrimaryHDU(fyzikalni.astype(TYPY[ulozeni]))
    hdu.writeto(cesta, overwrite=True)


def statistika(cesta):
    with fits.open(cesta, do_not_scale_image_data=True) as f:
        hdu = f[0]
        ulozene = np.asarray(hdu.data)
        bzero = float(hdu.header.get("BZERO", 0.0))
        bscale = float(hdu.header.get("BSCALE", 1.0))
    fyzikalni = bzero + bscale * ulozene.astype(np.float64)
    kanaly = fyzikalni if fyzikalni.ndim == 3 else fyzikalni[np.newaxis]
    radek = [os.path.basename(cesta), str(len(kanaly))]
    with np.errstate(over="ignore", invalid="ignore"):
        for k in kanaly:
            cisla = k[np.isfinite(k)]
            assert cisla.size % 2 == 0, cesta
            radek += [repr(float(x)) for x in (cisla.min(), np.median(cisla), cisla.max())]
    return ",".join(radek)


def main():
    slozka = sys.argv[1]
    os.makedirs(slozka, exist_ok=True)
    cesty = []

    def uloz(jmeno, fyzikalni, ulozeni):
        cesta = os.path.join(slozka, jmeno)
        zapis(cesta, fyzikalni, ulozeni)
        cesty.append(cesta)

    for ulozeni in ["u16", "s16", "s16z100", "h16", "s32", "f32", "f64"]:
        for i, median in enumerate(NOC):
            uloz("noc_%s_%d.fits" % (ulozeni, i), hvezdne_pole(median, seed=1 if i < 2 else 10 + i), ulozeni)
    for ulozeni in ["u16", "h16", "f32"]:
        uloz("rgb_%s.fits" % ulozeni, np.stack([hvezdne_pole(m, seed=s) for m, s in ((800, 3), (1200.5, 4), (950, 5))]),
             ulozeni)

    # Fractional values: float32 and float64 versions of the same numbers differ in their
    # last digits, each file against its own numpy figures.
    rng = np.random.default_rng(7)
    jemny = 998.8 + rng.normal(0.0, 3.0, (H, W)) + rng.random((H, W)) * 1e-3
    jemny[5, 7] = 1187.6
    uloz("jemny_f32.fits", jemny, "f32")
    uloz("jemny_f64.fits", jemny, "f64")

    # Sentinels among finite values around 1000: each frame keeps an even count of finite ones.
    def hlidky(jmeno, hodnoty, ulozeni="f32"):
        pole = np.array(jemny, dtype=np.float64)
        for j, h in enumerate(hodnoty):
            pole[j // W, j % W] = h
        uloz(jmeno, pole, ulozeni)

    hlidky("hlidky_prazdne.fits", [-1e30] * 10)
    hlidky("hlidky_nan.fits", [np.nan] * 6 + [-1e30] * 4)
    hlidky("hlidky_inf.fits", [np.inf, -np.inf, np.inf, -np.inf])
    hlidky("hlidky_velke.fits", [3.4e38, -3.4e38, 3.4e38, 3.3e38])
    hlidky("hlidky_velke_f64.fits", [1e300, -1e300, np.nan, np.inf], "f64")
    uloz("nuly_f32.fits", np.zeros((H, W)), "f32")

    with open(os.path.join(slozka, "ocekavane.csv"), "w") as f:
        for cesta in cesty:
            f.write(statistika(cesta) + "\n")


if __name__ == "__main__":
    main()
