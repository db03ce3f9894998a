#!/usr/bin/python3
"""What the Python module adds to one pattern with the subreflector's
diffraction: vantorel.pattern(..., diffraction=True, threads=1) timed here
against the C++ call it wraps (bench_radiation's PatternWithDiffraction), on
the same antenna: the typical Cassegrain's case-6 design DM 12 m, FM
4.856296 m, DS 2.4 m, TE 20 degrees at 2.5 GHz, a 20-wavelength
subreflector on a 100-wavelength main reflector, 12 dB edge taper.

The two alternate, 9 rounds; each round is one untimed call, then the mean
of 5 timed calls (the C++ round a fresh run of the benchmark binary, which
makes the same untimed call first).  Prints both medians and the Python
call's excess over the C++ one, in real time and in the calling thread's
processor time (on one worker the whole computation runs on it; the
processor time is what other programs sharing the machine disturb least),
and checks that the two computed the same gain.

    PYTHONPATH=BUILD/python /usr/bin/python3 bench/python_pattern.py BUILD/bench_radiation
"""
import json
import statistics
import subprocess
import sys
import time

import vantorel

ROUNDS, CALLS = 9, 5


def cpp_round(binary):
    """(real seconds, processor seconds) of one call, and its gain."""
    out = subprocess.run([binary, "--benchmark_filter=^PatternWithDiffraction/1", "--benchmark_format=json"],
                         capture_output=True, text=True, check=True).stdout
    b = json.loads(out)["benchmarks"][0]
    assert b["time_unit"] == "ms" and b["iterations"] == CALLS
    return (b["real_time"] / 1e3, b["cpu_time"] / 1e3), b["gain_po_dBi"]


def python_round(design):
    p = vantorel.pattern(design, "m", 2.5, edge_taper=12, diffraction=True, threads=1)  # untimed
    wall, cpu = time.perf_counter(), time.thread_time()
    for _ in range(CALLS):
        vantorel.pattern(design, "m", 2.5, edge_taper=12, diffraction=True, threads=1)
    return ((time.perf_counter() - wall) / CALLS, (time.thread_time() - cpu) / CALLS), p["gain_po_dBi"]


def main():
    binary = sys.argv[1]
    design = vantorel.design("none", 6, "cassegrain", "DS", [2.4], DM=12, FM=4.856296, TE=20).row(0)
    cpp, py = [], []
    for _ in range(ROUNDS):
        seconds, cpp_gain = cpp_round(binary)
        cpp.append(seconds)
        seconds, py_gain = python_round(design)
        py.append(seconds)
    same = "the same gain_po_dBi" if cpp_gain == py_gain else f"DIFFERENT gains ({cpp_gain!r}, {py_gain!r})"
    print(f"pattern(..., diffraction=True, threads=1), a 20-wavelength subreflector on a 100-wavelength main: "
          f"medians of {ROUNDS} alternating rounds of {CALLS} calls; {same}")
    for k, clock in enumerate(("real time", "processor time")):
        c, p = statistics.median(s[k] for s in cpp), statistics.median(s[k] for s in py)
        print(f"  {clock:<15} C++ {c * 1e3:7.2f} ms  Python {p * 1e3:7.2f} ms  Python {100 * (p / c - 1):+5.1f} % "
              f"({'within' if p <= 1.05 * c else 'over'} 5 %)")
        print("    rounds (ms), C++:    " + " ".join(f"{s[k] * 1e3:.2f}" for s in cpp))
        print("    rounds (ms), Python: " + " ".join(f"{s[k] * 1e3:.2f}" for s in py))


if __name__ == "__main__":
    main()
