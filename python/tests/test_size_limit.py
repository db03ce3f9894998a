"""The size limit of the physical optics at 399.9, 400.0 and 400.1
wavelengths, as the module meets it: return_loss's electrical size and PO
column and pattern's PO status make one decision, for a Cassegrain and a
Gregorian, with lengths in inches and in metres."""
import warnings

import numpy as np
import pytest

import vantorel

C_GHZ_M = 0.2997925  # the speed of light the analysis uses, m/ns


@pytest.mark.parametrize("shape", ["cassegrain", "gregorian"])
@pytest.mark.parametrize("unit, metres", [("in", 0.0254), ("m", 1.0)])
def test_one_decision_at_the_limit(shape, unit, metres):
    row = vantorel.design("none", 1, shape, "DM", [10], LM=1, LS=3, TE=20).row(0)
    DS = row.as_dict()["DS"]
    for target in (399.9, 400.0, 400.1):
        f = np.float32(target * C_GHZ_M / (DS * metres))
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", vantorel.VantorelWarning)
            rl = vantorel.return_loss(row, unit, float(f), edge_taper=10)
            # At 400 exactly: the float frequency nearest below 400 wavelengths.
            while target == 400.0 and rl["size"] > 400.0:
                f = np.nextafter(f, np.float32(0))
                rl = vantorel.return_loss(row, unit, float(f), edge_taper=10)
        assert rl["size"] == pytest.approx(target, abs=1e-3)
        within = target <= 400.0
        assert np.isfinite(rl["po"]) == within, (target, rl)
        if target == 399.9:
            continue  # the same side of the limit as 400.0, at the same cost
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always", vantorel.VantorelWarning)
            p = vantorel.pattern(row, unit, float(f), edge_taper=10, diffraction=True)
        assert p["po_status"] == ("computed" if within else "above 400 wavelengths"), (target, rl["size"])
        assert np.isfinite(p["gain_po_dBi"]) == within
        assert any("400 wavelengths" in str(w.message) for w in caught) == (not within)
