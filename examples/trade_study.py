#!/usr/bin/python3
"""A trade study with the vantorel module: a Ku-band Cassegrain of case 1
(main vertex to feed 0.3 m, feed to subreflector 0.9 m, feed angle 20 degrees)
swept in main diameter from 3 to 5 m, analysed from 10 to 14 GHz with a feed
10 dB down at the subreflector's rim (40 degrees wide at 10 dB).

Every subreflector is at least 20 wavelengths across at every frequency
plotted (0.70 m and more, 23 wavelengths at 10 GHz), where the aperture model
of the gain and physical optics of the return loss are to be trusted; the
study checks this before it plots.

For every main diameter and frequency: the antenna's gain (dBi) and the power
the subreflector returns into the feed (PO return loss, dB).  Saves the two
charts as a PNG (trade_study.png, or the path given as the first argument).

    /usr/bin/python3 examples/trade_study.py [out.png]
"""
import sys

import matplotlib

matplotlib.use("Agg")  # no display needed
import matplotlib.pyplot as plt
import numpy as np

import vantorel

C = 0.2997925                              # speed of light, metres times GHz
SMALLEST_SUBREFLECTOR = 20                 # wavelengths across, at every frequency

diameters = vantorel.steps(3, 5, 0.5)      # metres, as the console steps 3,5,0.5
frequencies = np.arange(10.0, 14.5, 0.5)   # GHz
feed = (40, 10)                            # full beamwidth 40 degrees at 10 dB: 10 dB down at the rim

table = vantorel.design("none", 1, "cassegrain", "DM", diameters, LM=0.3, LS=0.9, TE=20)
smallest = np.min(table["DS"]) * frequencies.min() / C
if not smallest >= SMALLEST_SUBREFLECTOR:
    sys.exit(f"trade_study: a subreflector of {smallest:.1f} wavelengths is too small for the models")

# A whole table over a frequency array: one row per design, one column per frequency.
gain = vantorel.pattern(table, "m", frequencies, feed=feed).gain_dBi
po = vantorel.return_loss(table, "m", frequencies, feed=feed).po

fig, (left, right) = plt.subplots(1, 2, figsize=(11, 4.5))
for row, dm in enumerate(table["DM"]):
    left.plot(frequencies, gain[row], marker="o", label=f"DM {dm:g} m")
    right.plot(frequencies, po[row], marker="o", label=f"DM {dm:g} m (DS {table['DS'][row]:.3f} m)")
left.set(xlabel="Frequency (GHz)", ylabel="Antenna gain (dBi)", title="Gain of the antenna")
right.set(xlabel="Frequency (GHz)", ylabel="PO return loss (dB)", title="Power returned into the feed")
for ax in (left, right):
    ax.grid(True, alpha=0.3)
    ax.legend(fontsize=8)
fig.suptitle(f"Subreflectors {smallest:.0f} wavelengths across and more", fontsize=9)
fig.tight_layout()
out = sys.argv[1] if len(sys.argv) > 1 else "trade_study.png"
fig.savefig(out, dpi=120)
best = np.unravel_index(np.nanargmax(gain), gain.shape)
print(f"wrote {out}: {len(table)} diameters x {len(frequencies)} frequencies, subreflectors of "
      f"{smallest:.1f} wavelengths and more; highest gain {gain[best]:.2f} dBi at DM {table['DM'][best[0]]:g} m, "
      f"{frequencies[best[1]]:g} GHz")
