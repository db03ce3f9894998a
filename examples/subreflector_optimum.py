#!/usr/bin/python3
"""The subreflector of most gain against the main reflector's size.

The typical Cassegrain (case 1 of the console: DM 12 m, LM 1 m, LS 3 m, feed
angle 20 degrees, so FM 4.8563 m and DS 2.3746 m, DS/DM 0.198), its feed
12 dB down at the rim, analysed at the frequency that makes the main
reflector DM/lambda wavelengths across, from 50 to 1000.  At each size the
main reflector and the feed angle are held and DS varied (the designs of
case 6) between 6 wavelengths and the smaller of 0.4 DM and 150
wavelengths, for the most gain with the subreflector's diffraction by
physical optics (vantorel.optimum_subreflector, by="gain_po").

Prints, for each size: the optimum DS in wavelengths and as DS/DM, its PO
gain, and what it gains over the typical design's DS/DM = 0.198 and over the
subreflector the aperture method alone would choose (its gain only falls as
DS grows, so it picks the smallest allowed, the lower bound).  Saves the
chart of the optimum DS/lambda against DM/lambda as a PNG when matplotlib is
there.

    /usr/bin/python3 examples/subreflector_optimum.py [out.png] [--sizes 50,100,...]
"""
from __future__ import annotations

import argparse
import warnings

import numpy as np

import vantorel

C = 0.2997925            # speed of light, metres times GHz
EDGE_TAPER_DB = 12.0
SMALLEST_WAVELENGTHS = 6.0
SIZES = [50, 70, 100, 150, 200, 300, 400, 600, 800, 1000]


def typical() -> vantorel.Design:
    return vantorel.design("none", 1, "cassegrain", "DM", [12], LM=1, LS=3, TE=20).row(0)


def study(size: float) -> dict[str, float]:
    """The optimum at DM/lambda = size and the two designs it is set against."""
    d = typical()
    f_GHz = size * C / d.DM
    wavelength = C / f_GHz
    bounds = (SMALLEST_WAVELENGTHS * wavelength, min(0.4 * d.DM, 150 * wavelength))
    best = vantorel.optimum_subreflector(d, "m", f_GHz, edge_taper=EDGE_TAPER_DB, by="gain_po", bounds=bounds)
    with warnings.catch_warnings():
        # The aperture method's choice is the lower bound: it says so.
        warnings.simplefilter("ignore", vantorel.VantorelWarning)
        aperture = vantorel.optimum_subreflector(d, "m", f_GHz, edge_taper=EDGE_TAPER_DB, by="gain", bounds=bounds)
    at_aperture_choice = vantorel.pattern(aperture.design, "m", f_GHz, edge_taper=EDGE_TAPER_DB, diffraction=True)
    at_typical = vantorel.pattern(d, "m", f_GHz, edge_taper=EDGE_TAPER_DB, diffraction=True)
    return {
        "DM_wavelengths": size,
        "DS_wavelengths": best.DS / wavelength,
        "DS_DM": best.DS / d.DM,
        "gain_po_dBi": best.value,
        "over_typical_dB": best.value - at_typical["gain_po_dBi"],
        "aperture_DS_wavelengths": aperture.DS / wavelength,
        "over_aperture_dB": best.value - at_aperture_choice["gain_po_dBi"],
    }


def main() -> None:
    parser = argparse.ArgumentParser(description="The PO-optimal subreflector of the typical Cassegrain against "
                                                 "the main reflector's size.")
    parser.add_argument("out", nargs="?", default="subreflector_optimum.png", help="the chart (PNG)")
    parser.add_argument("--sizes", default=",".join(str(s) for s in SIZES),
                        help="main reflector diameters in wavelengths, comma-separated")
    args = parser.parse_args()
    try:
        sizes = [float(s) for s in args.sizes.split(",")]
    except ValueError:
        parser.error(f"--sizes: numbers separated by commas, found {args.sizes!r}")
    rows = [study(s) for s in sizes]
    print(f"{'DM/lambda':>9} {'DS/lambda':>9} {'DS/DM':>7} {'PO gain':>9} {'over 0.198':>10} "
          f"{'aperture DS/lambda':>18} {'over it':>8}")
    for r in rows:
        print(f"{r['DM_wavelengths']:9.0f} {r['DS_wavelengths']:9.2f} {r['DS_DM']:7.4f} {r['gain_po_dBi']:9.3f} "
              f"{r['over_typical_dB']:10.3f} {r['aperture_DS_wavelengths']:18.2f} {r['over_aperture_dB']:8.3f}")
    try:
        import matplotlib

        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        return
    fig, ax = plt.subplots(figsize=(6.5, 4.5))
    size = np.array([r["DM_wavelengths"] for r in rows])
    ax.plot(size, [r["DS_wavelengths"] for r in rows], marker="o", label="PO optimum")
    ax.plot(size, 0.198 * size, linestyle="--", label="DS/DM = 0.198 (the typical design)")
    ax.plot(size, [r["aperture_DS_wavelengths"] for r in rows], linestyle=":", label="aperture method's choice")
    ax.set(xscale="log", yscale="log", xlabel="Main reflector diameter DM/lambda",
           ylabel="Subreflector diameter DS/lambda",
           title="Subreflector of most gain, typical Cassegrain, 12 dB taper")
    ax.grid(True, which="both", alpha=0.3)
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(args.out, dpi=120)
    print(f"wrote {args.out}")


if __name__ == "__main__":
    main()
