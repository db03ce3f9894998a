#!/usr/bin/python3
"""A trade study with the vantorel module, step by step: the subreflector of
a 12 m Cassegrain at 10 GHz.

The antenna: a main reflector 12 m across (400 wavelengths at 10 GHz), focal
length 4.875 m (f/D 0.406), the feed seeing the subreflector's rim at 20
degrees.  The feed: a corrugated horn, aperture radius 51 mm (1.7
wavelengths), slant length 0.3 m, its phase centre at the design's feed
point (vantorel-report's --corrugated-horn 0.051,0.3).  The subreflector's diameter DS is the
question: a larger one blocks more of the aperture, a smaller one diffracts
more of the feed's power past the main reflector.  The designs are those of
the console's no-condition case 6 (DM, FM, DS and the feed angle given).

The steps, each a cell for a notebook (# %%):
  1. the design table, as the console prints it;
  2. the efficiency of each design, factor by factor, with the horn's phase
     centre;
  3. gain, beamwidth and the gain with the subreflector's diffraction by
     physical optics (PO);
     with --budget also the antenna noise temperature, G/T, the surface
     tolerance and the sidelobe envelope margin (the envelope's PO pattern
     out to 20 degrees costs about a minute per design at 400 wavelengths);
  4. the PO gain against the subreflector's size, 0.25 to 2.5 m;
  5. the optimum subreflector, and with --budget its G/T against elevation;
  6. charts, saved as a PNG when matplotlib is there.
The numbers of step 1 to 3 are those vantorel-report writes for the same
table (--corrugated-horn 0.051,0.3 --frequency 10 --unit m), to the digits
it prints.

    /usr/bin/python3 examples/trade_study.py [out.png] [--budget]
"""
from __future__ import annotations

import sys
from collections.abc import Callable, Sequence
from typing import Any, Final

import numpy as np

import vantorel

UNIT: Final = "m"
FREQUENCY_GHZ = 10.0
DM_M, FM_M, TE_DEG = 12.0, 4.875, 20.0
# The feed: a corrugated horn, radius 51 mm, slant 0.3 m (given at 10 GHz).
FEED: dict[str, Any] = {"feed": vantorel.Feed.corrugated_horn(0.051, 0.3, unit="m", frequency=10.0)}
C = 0.2997925                                  # speed of light, metres times GHz
WAVELENGTH_M = C / FREQUENCY_GHZ


def show(title: str, names: Sequence[str], rows: Sequence[Sequence[float]], formats: Sequence[str]) -> None:
    """A table: a title, a line of names, one line per row."""
    print(title)
    widths = [max([len(n)] + [len(f.format(r[k])) for r in rows]) + 2 for k, (n, f) in enumerate(zip(names, formats))]
    print("".join(n.rjust(w) for n, w in zip(names, widths)))
    for r in rows:
        print("".join(f.format(v).rjust(w) for f, v, w in zip(formats, r, widths)))
    print()


# %% 1. The design table: DS from 1.5 to 2.5 m in steps of 0.25 m.
table = vantorel.design("none", 6, "cassegrain", "DS", vantorel.steps(1.5, 2.5, 0.25), DM=DM_M, FM=FM_M, TE=TE_DEG)
designs = table.rows()
show(f"Cassegrain, DM {DM_M:g} m, FM {FM_M:g} m, feed angle {TE_DEG:g} degrees (m)",
     ["DS", "LM", "LS", "A", "FS", "TL"],
     [[d.DS, d.LM, d.LS, d.A, d.FS, d.TL] for d in designs], ["{:.4f}"] * 6)

# %% 2. Where the feed's power goes: the efficiency factor by factor.
e = vantorel.efficiency(table, **FEED)
show("Efficiency with the corrugated horn (its phase centre in wavelengths)",
     ["DS", "spillover", "taper", "blockage", "phase", "polarisation", "aperture", "sidelobe_dB", "phase_centre"],
     list(zip(table["DS"], e.spillover, e.taper, e.blockage, e.phase, e.polarisation, e.aperture,
              e.first_sidelobe_dB, e.phase_centre_wavelengths)),
     ["{:.4f}"] + ["{:.6f}"] * 6 + ["{:.3f}", "{:.4f}"])

# %% 3. At 10 GHz: the gain by the aperture method and with the
# subreflector's diffraction (PO), and the power the PO finds spilt past
# the subreflector and past the main reflector.
patterns = [vantorel.pattern(d, UNIT, FREQUENCY_GHZ, diffraction=True, **FEED) for d in designs]
show(f"At {FREQUENCY_GHZ:g} GHz ({DM_M / WAVELENGTH_M:.0f} wavelengths across)",
     ["DS", "gain_dBi", "hpbw_deg", "gain_po_dBi", "sub_spill_po", "main_spill_po"],
     [[d.DS, p.gain_dBi, p.hpbw_deg, p.gain_po_dBi, p.subreflector_spillover_po, p.main_spillover_po]
      for d, p in zip(designs, patterns)],
     ["{:.4f}", "{:.3f}", "{:.6f}", "{:.3f}", "{:.6f}", "{:.6f}"])

# %% 3b. What a receiving antenna needs beyond gain (where the module has the
# budget): the antenna's noise temperature and G/T looking at the zenith (a
# clear sky, 0.01 nepers of opacity; the antenna's own G/T, no receiver),
# the surface rms that costs 0.1 dB, and the margin under the sidelobe
# envelope of satellite earth stations, 29 - 25 log10(theta) dBi.
arguments = [a for a in sys.argv[1:] if a != "--budget"]
budget = getattr(vantorel, "budget", None) if "--budget" in sys.argv[1:] else None
if budget is not None:
    budgets = [budget(d, UNIT, FREQUENCY_GHZ, **FEED) for d in designs]
    show("Receiving budget at the zenith",
         ["DS", "T_A_K", "g_over_t_dBK", "rms_for_0.1dB_m", "envelope_margin_dB", "envelope_worst_deg"],
         [[d.DS, b.antenna_temperature_K, b.g_over_t_dBK, b.surface_rms_for_0_1_dB, b.envelope_margin_dB,
           b.envelope_worst_angle_deg] for d, b in zip(designs, budgets)],
         ["{:.4f}", "{:.3f}", "{:.3f}", "{:.6g}", "{:.3f}", "{:.6g}"])

# %% 4. The PO gain against the subreflector's size: 12 diameters from 0.25 to
# 2.5 m (8 to 83 wavelengths).  The aperture method's gain only falls as DS
# grows (more blockage); with diffraction a small subreflector loses more.
sizes = vantorel.design("none", 6, "cassegrain", "DS", np.geomspace(0.25, 2.5, 12), DM=DM_M, FM=FM_M, TE=TE_DEG)
against_size = [vantorel.pattern(d, UNIT, FREQUENCY_GHZ, diffraction=True, **FEED) for d in sizes.rows()]
show("Gain against the subreflector's size",
     ["DS", "DS_wavelengths", "gain_dBi", "gain_po_dBi"],
     [[d.DS, d.DS / WAVELENGTH_M, p.gain_dBi, p.gain_po_dBi] for d, p in zip(sizes.rows(), against_size)],
     ["{:.4f}", "{:.1f}", "{:.3f}", "{:.3f}"])

# %% 5. The optimum subreflector: the DS of most PO gain between 0.25 and 2.5 m.
best = vantorel.optimum_subreflector(designs[0], UNIT, FREQUENCY_GHZ, by="gain_po", bounds=(0.25, 2.5), **FEED)
largest = patterns[-1]
print(f"Optimum subreflector: DS {best.DS:.6f} m ({best.DS / WAVELENGTH_M:.2f} wavelengths, DS/DM "
      f"{best.DS / DM_M:.4f}), PO gain {best.value:.3f} dBi, {best.value - largest.gain_po_dBi:.3f} dB above "
      f"DS {designs[-1].DS:g} m; LM {best.design.LM:.4f} m, LS {best.design.LS:.4f} m, "
      f"{len(best.curve.DS)} analyses")
print()

# %% 5b. G/T of the optimum against the elevation of its axis, with a 30 K
# receiver: the lower the axis, the more of the spillover sees the warm
# ground and the longer the path through the air.
elevations = np.array([5.0, 10.0, 20.0, 30.0, 45.0, 60.0, 90.0])
if budget is not None:
    at_elevation = budget(best.design, UNIT, FREQUENCY_GHZ, elevation=elevations, receiver_temperature=30.0, **FEED)
    show("The optimum against elevation, 30 K receiver",
         ["elevation_deg", "T_A_K", "g_over_t_dBK"],
         list(zip(elevations, at_elevation.antenna_temperature_K, at_elevation.g_over_t_dBK)),
         ["{:.0f}", "{:.3f}", "{:.3f}"])

# %% 6. Charts (when matplotlib is there).
try:
    import matplotlib

    matplotlib.use("Agg")  # no display needed
    import matplotlib.pyplot as plt
except ImportError:
    plt = None
if plt is not None:
    out = arguments[0] if arguments else "trade_study.png"
    fig, axes = plt.subplots(1, 3 if budget is not None else 2, figsize=(16 if budget is not None else 11, 4.5))
    left, right = axes[0], axes[1]
    order = np.argsort(best.curve.DS)
    left.plot(sizes["DS"] / WAVELENGTH_M, [p.gain_dBi for p in against_size], marker="o", label="aperture method")
    left.plot(best.curve.DS[order] / WAVELENGTH_M, best.curve.value[order], marker=".", label="with PO subreflector")
    left.axvline(best.DS / WAVELENGTH_M, color="grey", linestyle=":", label=f"optimum, {best.DS:.3f} m")
    left.set(xscale="log", xlabel="Subreflector diameter (wavelengths)", ylabel="Gain (dBi)",
             title=f"Gain against the subreflector's size at {FREQUENCY_GHZ:g} GHz")
    right.plot(table["DS"], 100 * e.aperture, marker="o", label="aperture")
    right.plot(table["DS"], 100 * e.blockage, marker="o", label="blockage")
    right.plot(table["DS"], 100 * e.spillover, marker="o", label="spillover")
    right.set(xlabel="Subreflector diameter (m)", ylabel="Efficiency (%)", title="Efficiency factors")
    if budget is not None:
        axes[2].plot(elevations, at_elevation.g_over_t_dBK, marker="o", label=f"DS {best.DS:.3f} m, 30 K receiver")
        axes[2].set(xlabel="Elevation (deg)", ylabel="G/T (dB/K)", title="G/T of the optimum against elevation")
    for ax in axes:
        ax.grid(True, alpha=0.3)
        ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(out, dpi=120)
    print(f"wrote {out}")
