"""examples/trade_study.py, run as written: every number it prints that
vantorel-report also writes for the same table equals the report's cell to
the printed digits, and the optimum it prints is optimum_subreflector's."""
import subprocess
import sys

import pytest

import vantorel
from conftest import SOURCE, example_environment, read_csv, run_program

SCRIPT = SOURCE / "examples" / "trade_study.py"

# The walk-through's table typed at the console: no condition, case 6,
# Cassegrain, DS varied from 1.5 to 2.5 m by 0.25 with DM 12, FM 4.875 and
# the feed angle 20 degrees; no analysis.
SESSION = "1\n6\n-1\n3\n12\n4.875\n20\n1.5,2.5,0.25\nno\n0\n0\n"
REPORT_OPTIONS = ["--corrugated-horn", "0.051,0.3", "--frequency", "10", "--unit", "m"]

# The printed names and the report's column titles.
TITLES = {
    "DS": "Subreflector diameter DS (m)",
    "LM": "Main vertex to feed LM (m)",
    "LS": "Feed to subreflector vertex LS (m)",
    "A": "Subreflector semi-axis A (m)",
    "FS": "Subreflector half focal distance FS (m)",
    "TL": "Total length TL (m)",
    "spillover": "Spillover efficiency",
    "taper": "Taper efficiency",
    "blockage": "Blockage efficiency",
    "aperture": "Aperture efficiency",
    "phase": "Phase efficiency",
    "polarisation": "Polarisation efficiency",
    "phase_centre": "Feed phase centre (wavelengths)",
    "sidelobe_dB": "First sidelobe (dB)",
    "gain_dBi": "Antenna gain (dBi)",
    "hpbw_deg": "Half-power beamwidth (deg)",
    "gain_po_dBi": "Antenna gain, PO subreflector (dBi)",
    "sub_spill_po": "Subreflector spillover, PO",
    "main_spill_po": "Main spillover, PO",
}


def printed_tables(lines):
    """{title: (names, rows)} of the tables the walk-through prints: a title
    line, a line of names, rows of numbers up to an empty line."""
    tables = {}
    for i in range(len(lines) - 2):
        names, first = lines[i + 1].split(), lines[i + 2].split()
        if not names or len(first) != len(names) or not lines[i].strip():
            continue
        try:
            [float(v) for v in first]
            [float(n) for n in names]
            continue              # a row, not a line of names
        except ValueError:
            pass
        rows = []
        for line in lines[i + 2:]:
            if not line.strip():
                break
            rows.append(line.split())
        if all(len(r) == len(names) for r in rows):
            tables[lines[i]] = (names, rows)
    return tables


@pytest.fixture(scope="module")
def walk_through(tmp_path_factory):
    where = tmp_path_factory.mktemp("walk")
    done = subprocess.run([sys.executable, str(SCRIPT), "study.png"], cwd=where, capture_output=True, text=True,
                          timeout=600, env=example_environment())
    assert done.returncode == 0, done.stderr
    return where, done.stdout.splitlines()


def test_every_number_the_report_also_writes_is_its_cell(walk_through, tmp_path):
    _, lines = walk_through
    assert run_program("VANTOREL_EXE", [], tmp_path, stdin=SESSION).returncode == 0
    assert run_program("VANTOREL_REPORT_EXE", ["vantorel.out", "-o", ".", *REPORT_OPTIONS], tmp_path).returncode == 0
    csv_rows = read_csv(tmp_path / "table-01-geometry.csv")
    titles, report = csv_rows[0], csv_rows[1:]
    tables = printed_tables(lines)
    compared = set()
    shared = [t for t in tables.values() if t[0][0] == "DS" and len(t[1]) == len(report)]
    # The design table, the efficiency, the figures at 10 GHz.
    assert len(shared) == 3
    for names, rows in shared:
        for row, cells in zip(rows, report):
            for name, value in zip(names, row):
                assert value == cells[titles.index(TITLES[name])], (name, row)
                compared.add(name)
    assert compared == set(TITLES)


def test_the_optimum_is_optimum_subreflectors(walk_through):
    where, lines = walk_through
    design = vantorel.design("none", 6, "cassegrain", "DS", [1.5], DM=12, FM=4.875, TE=20).row(0)
    horn = vantorel.Feed.corrugated_horn(0.051, 0.3, unit="m", frequency=10)
    r = vantorel.optimum_subreflector(design, "m", 10, feed=horn, bounds=(0.25, 2.5))
    line = next(x for x in lines if x.startswith("Optimum subreflector:"))
    assert f"DS {r.DS:.6f} m" in line
    assert f"PO gain {r.value:.3f} dBi" in line
    assert f"LM {r.design.LM:.4f} m, LS {r.design.LS:.4f} m" in line
    # No subreflector of the size scan beats it.
    names, rows = next(t for title, t in printed_tables(lines).items() if title.startswith("Gain against"))
    assert len(rows) == 12
    assert all(float(row[names.index("gain_po_dBi")]) <= float(f"{r.value:.3f}") for row in rows)
    # The chart.
    assert (where / "study.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
