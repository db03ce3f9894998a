#!/usr/bin/python3
"""A trade study with the vantorel module: a Cassegrain of case 1 (LM = 1 in,
LS = 3 in, feed angle 20 degrees) swept in main diameter, analysed over a band
of frequencies with a feed 10 dB down at 20 degrees.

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

diameters = vantorel.steps(10, 20, 2)      # inches, as the console steps 10,20,2
frequencies = np.arange(8.0, 12.5, 0.5)    # GHz
feed = (20, 10)                            # full beamwidth 20 degrees at 10 dB

table = vantorel.design("none", 1, "cassegrain", "DM", diameters, LM=1, LS=3, TE=20)
gain = np.array([[p["gain_dBi"] for p in vantorel.pattern(d, "in", frequencies, feed=feed)]
                 for d in table.rows()])
po = np.array([vantorel.return_loss(d, "in", frequencies, feed=feed)["po"] for d in table.rows()])

fig, (left, right) = plt.subplots(1, 2, figsize=(11, 4.5))
for row, dm in enumerate(table["DM"]):
    left.plot(frequencies, gain[row], marker="o", label=f"DM {dm:g} in")
    right.plot(frequencies, po[row], marker="o", label=f"DM {dm:g} in (DS {table['DS'][row]:.3f} in)")
left.set(xlabel="Frequency (GHz)", ylabel="Antenna gain (dBi)", title="Gain of the antenna")
right.set(xlabel="Frequency (GHz)", ylabel="PO return loss (dB)", title="Power returned into the feed")
for ax in (left, right):
    ax.grid(True, alpha=0.3)
    ax.legend(fontsize=8)
fig.tight_layout()
out = sys.argv[1] if len(sys.argv) > 1 else "trade_study.png"
fig.savefig(out, dpi=120)
best = np.unravel_index(np.nanargmax(gain), gain.shape)
print(f"wrote {out}: {len(table)} diameters x {len(frequencies)} frequencies; "
      f"highest gain {gain[best]:.2f} dBi at DM {table['DM'][best[0]]:g} in, {frequencies[best[1]]:g} GHz")
