"""vantorel.Result, the one result type of the analyses: a read-only
mapping with attribute access, a repr with units, and pickling."""
import pickle

import numpy as np
import pytest

import vantorel


def typical():
    return vantorel.design("none", 1, "cassegrain", "DM", [10, 11, 12], LM=1, LS=3, TE=20).row(0)


def test_a_result_is_a_read_only_mapping_with_attributes():
    r = vantorel.Result({"gain_dBi": 50.25, "hpbw_deg": 0.5}, angle_deg=np.array([0.0, 0.25, 0.5]))
    assert r["gain_dBi"] == 50.25 and r.gain_dBi == 50.25 and r.hpbw_deg == 0.5
    assert list(r) == ["gain_dBi", "hpbw_deg", "angle_deg"] and len(r) == 3 and "hpbw_deg" in r
    assert dict(r).keys() == {"gain_dBi", "hpbw_deg", "angle_deg"}
    with pytest.raises(KeyError):
        r["gain"]
    with pytest.raises(AttributeError, match="no figure 'gain'"):
        r.gain
    with pytest.raises(AttributeError, match="read-only"):
        r.gain_dBi = 3
    with pytest.raises(TypeError):
        r["gain_dBi"] = 3
    assert "gain_dBi" in dir(r)


def test_the_repr_shows_each_figure_with_the_unit_its_name_carries():
    r = vantorel.Result({"gain_dBi": 50.25, "first_sidelobe_dB": -17.5, "hpbw_deg": 0.5, "g_over_t_dBK": 21.0,
                         "noise_K": 95.5, "DM_wavelengths": 400.0, "frequency": 10.0, "q": 2.5,
                         "angle_deg": np.array([0.0, 0.25, 0.5]), "po_status": "computed"})
    lines = repr(r).splitlines()
    assert lines[0] == "vantorel.Result(" and lines[-1] == ")"
    shown = {line.split()[0]: " ".join(line.split()[1:]) for line in lines[1:-1]}
    assert shown == {"gain_dBi": "50.25 dBi", "first_sidelobe_dB": "-17.5 dB", "hpbw_deg": "0.5 deg",
                     "g_over_t_dBK": "21 dB/K", "noise_K": "95.5 K", "DM_wavelengths": "400 wavelengths",
                     "frequency": "10 GHz", "q": "2.5", "angle_deg": "array(3,), 0 to 0.5 deg",
                     "po_status": "'computed'"}
    # Each number with the digits it carries: a single-precision value (the
    # console's figures) without its float noise, a double in full.
    r = vantorel.Result(loss_dB=float(np.float32(1.05)), gain_dBi=22.53932008670588, n=3, big_K=1e20)
    shown = {line.split()[0]: " ".join(line.split()[1:]) for line in repr(r).splitlines()[1:-1]}
    assert float(np.float32(1.05)) != 1.05
    assert shown == {"loss_dB": "1.05 dB", "gain_dBi": "22.53932008670588 dBi", "n": "3", "big_K": "1e+20 K"}


def test_the_analyses_return_results():
    d = typical()
    p = vantorel.pattern(d, "in", 100, feed=(20, 10))
    rl = vantorel.return_loss(d, "in", 100, feed=(20, 10))
    e = vantorel.efficiency(d, feed=(20, 10))
    for r in (p, rl, e):
        assert isinstance(r, vantorel.Result)
    # A Gaussian-feed antenna's gain is the ideal aperture's, (pi DM / lambda)^2,
    # times the aperture efficiency: the two functions agree with each other.
    wavelength = 0.2997925 / 100
    ideal_dBi = 10 * np.log10((np.pi * d.DM * 0.0254 / wavelength) ** 2)
    assert p.gain_dBi == pytest.approx(ideal_dBi + 10 * np.log10(e.aperture), abs=0.01)
    assert "dBi" in repr(p) and "gain_dBi" in repr(p)


def test_results_pickle_bit_for_bit():
    p = vantorel.pattern(typical(), "in", 100, feed=(20, 10))
    back = pickle.loads(pickle.dumps(p))
    assert isinstance(back, vantorel.Result) and back == p
    assert back.gain_dBi.hex() == p.gain_dBi.hex()
    assert np.array_equal(back.gain, p.gain) and back.gain.tobytes() == p.gain.tobytes()
    # Equality compares every figure: one bit changed is another result.
    changed = dict(p)
    changed["gain_dBi"] = np.nextafter(p.gain_dBi, 0)
    assert vantorel.Result(changed) != p
