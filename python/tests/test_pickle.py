"""Designs, design tables and results pickle: a design as its own values,
case, type and condition (not its table), tagged with the module's version;
what comes back gives the same numbers bit for bit, here and in a fresh
interpreter (a cluster's worker)."""
import os
import pickle
import subprocess
import sys

import numpy as np
import pytest

import vantorel

DESIGNS = [
    # The typical Cassegrain (no condition, case 1, DM varied).
    lambda: vantorel.design("none", 1, "cassegrain", "DM", [10, 11, 12], LM=1, LS=3, TE=20),
    # A Gregorian of case 2, FM varied, feed angle given.
    lambda: vantorel.design("none", 2, "gregorian", "FM", [1.5, 2.1], DM=3, LM=1.05, TE=12),
    # The feed angle as an effective f/D.
    lambda: vantorel.design("none", 1, "gregorian", "DM", [10, 20], LM=1, LS=3, FD=0.5),
    # Minimum blockage, with the phase centre behind the feed aperture.
    lambda: vantorel.design("minimum_blockage", 1, "cassegrain", "DM", [100, 120], FM=40, LM=5, DF=6, LP=1.5),
]


def same_design(a, b):
    assert repr(a) == repr(b)
    assert (a.type, a.condition, a.case, a.real, a.valid) == (b.type, b.condition, b.case, b.real, b.valid)
    for name in a.as_dict():
        assert getattr(a, name).hex() == getattr(b, name).hex(), name


@pytest.mark.parametrize("make", DESIGNS)
def test_a_design_comes_back_with_the_same_numbers_bit_for_bit(make):
    t = make()
    for d in t.rows():
        back = pickle.loads(pickle.dumps(d))
        same_design(d, back)
        if not d.valid:
            continue
        # The analyses of the unpickled design: equal figure for figure, to the bit.
        kw = dict(feed=(20, 10))
        f = 0.2997925 / (d.DS * 0.0254) * 30  # a 30-wavelength subreflector, in inches
        assert vantorel.pattern(back, "in", f, diffraction=True, threads=1, **kw) == \
            vantorel.pattern(d, "in", f, diffraction=True, threads=1, **kw)
        assert vantorel.return_loss(back, "in", [f, 1.2 * f], **kw) == vantorel.return_loss(d, "in", [f, 1.2 * f], **kw)
        assert vantorel.efficiency(back, **kw) == vantorel.efficiency(d, **kw)
        assert vantorel.profile(back) == vantorel.profile(d)
    back = pickle.loads(pickle.dumps(t))
    assert len(back) == len(t) and back.keys() == t.keys() and back.columns == t.columns and back.vary == t.vary
    for name in t.keys():
        assert t[name].tobytes() == back[name].tobytes(), name
    assert np.array_equal(back.real, t.real) and np.array_equal(back.valid, t.valid)


def test_a_design_pickles_without_its_table_tagged_with_the_version():
    one = vantorel.design("none", 1, "cassegrain", "DM", [10], LM=1, LS=3, TE=20).row(0)
    many = vantorel.design("none", 1, "cassegrain", "DM", vantorel.steps(10, 1009, 1), LM=1, LS=3, TE=20).row(0)
    assert len(many.as_dict()) == len(one.as_dict())
    small, large = pickle.dumps(one), pickle.dumps(many)
    assert len(large) == len(small) < 600
    assert vantorel.__version__.encode() in small
    same_design(pickle.loads(large), one)


def test_a_fresh_interpreter_gets_the_same_numbers(tmp_path):
    d = vantorel.design("none", 1, "cassegrain", "DM", [10, 11, 12], LM=1, LS=3, TE=20).row(1)
    p = vantorel.pattern(d, "in", [100, 120], feed=(20, 10))
    (tmp_path / "d.pickle").write_bytes(pickle.dumps((d, p)))
    script = ("import pickle, sys, vantorel\n"
              "d, p = pickle.load(open(sys.argv[1], 'rb'))\n"
              "q = vantorel.pattern(d, 'in', [100, 120], feed=(20, 10))\n"
              "print(q == p, q.gain_dBi.tobytes().hex(), p.gain_dBi.tobytes().hex())\n")
    run = subprocess.run([sys.executable, "-c", script, str(tmp_path / "d.pickle")], capture_output=True, text=True,
                         env=dict(os.environ), timeout=120)
    assert run.returncode == 0, run.stderr
    same, theirs, pickled = run.stdout.split()
    assert same == "True" and theirs == pickled == p.gain_dBi.tobytes().hex()


def test_a_pickle_of_something_else_is_refused():
    d = vantorel.design("none", 1, "cassegrain", "DM", [10], LM=1, LS=3, TE=20).row(0)
    state = d.__getstate__()
    with pytest.raises(ValueError, match="not a pickled vantorel.Design"):
        d.__class__.__new__(d.__class__).__setstate__((99,) + tuple(state[1:]))
