#!/usr/bin/python3
"""A sweep of subreflector size and frequency on a dask cluster.

The antenna is the typical Cassegrain with a main reflector 12 m across
(focal length 4.856 m, feed angle 20 degrees: case 1 of the console with
LM 1 m, LS 3 m), its feed 12 dB down at the subreflector's rim.  The sweep
holds the main reflector and the feed angle and varies the subreflector
diameter DS (the designs of case 6): 8 diameters from 0.25 to 2.5 m, evenly
in log DS, times 6 frequencies from 8 to 13 GHz, each design analysed with
the subreflector's diffraction by physical optics.  Every design is one
task; each task runs the module on one thread, the cluster's workers being
the parallelism.

    /usr/bin/python3 examples/cluster_sweep.py [OUT.csv] [--scheduler ADDRESS]
                                              [--serial] [--workers N] [--grid NDSxNF]

Without --scheduler a LocalCluster of N worker processes (default: the
machine's cores) runs the sweep; with --scheduler tcp://HOST:8786 the
workers of a running scheduler do (`dask scheduler` on one machine,
`dask worker tcp://HOST:8786 --nworkers N --nthreads 1` on each of the
others, the vantorel module importable on every one); --serial runs it here
in one process without dask.  --grid 40x25 sweeps 40 diameters times 25
frequencies over the same ranges.

Writes the CSV (default cluster_sweep.csv) in sweep order, DS outermost,
every number as Python's repr of the float: the same bytes however the
sweep ran.  Prints the time the sweep took and the cost of one design.
"""
from __future__ import annotations

import argparse
import csv
import os
import sys
import time
from typing import Any

import numpy as np

import vantorel

# The antenna: the typical Cassegrain, 12 m across (400 wavelengths at 10 GHz).
DM_M, LM_M, LS_M, TE_DEG = 12.0, 1.0, 3.0, 20.0
EDGE_TAPER_DB = 12.0
DS_RANGE_M = (0.25, 2.5)          # subreflector diameters, evenly in log DS
FREQUENCY_RANGE_GHZ = (8.0, 13.0)  # evenly in frequency

COLUMNS = [
    ("DS_m", "DS (m)"),
    ("DS_wavelengths", "DS (wavelengths)"),
    ("frequency_GHz", "Frequency (GHz)"),
    ("gain_po_dBi", "gain_po_dBi"),
    ("gain_dBi", "gain_dBi"),
]


# G/T by vantorel.budget (the antenna's own, at the zenith, no receiver).
WITH_G_OVER_T = True


def g_over_t_column() -> list[tuple[str, str]]:
    """The G/T column, where the sweep computes it."""
    return [("g_over_t_dBK", "g_over_t_dBK")] if WITH_G_OVER_T else []


def g_over_t(row: Any, frequency_GHz: float) -> list[float]:
    """G/T of the design at the frequency, where the sweep computes it."""
    if not WITH_G_OVER_T:
        return []
    b = vantorel.budget(row, "m", frequency_GHz, edge_taper=EDGE_TAPER_DB, threads=1)
    return [float(b["g_over_t_dBK"])]


def main_reflector() -> Any:
    """DM, FM and TE of the typical Cassegrain."""
    return vantorel.design("none", 1, "cassegrain", "DM", [DM_M], LM=LM_M, LS=LS_M, TE=TE_DEG).row(0)


def analyse(DS_m: float, frequency_GHz: float) -> tuple[tuple[float, ...], float]:
    """One design of the sweep: its figures and the seconds they took."""
    start = time.perf_counter()
    d = main_reflector()
    row = vantorel.design("none", 6, "cassegrain", "DS", [DS_m], DM=d.DM, FM=d.FM, TE=d.TE).row(0)
    p = vantorel.pattern(row, "m", frequency_GHz, edge_taper=EDGE_TAPER_DB, diffraction=True, threads=1)
    DS_wavelengths = row.DS / row.DM * p["DM_wavelengths"]
    figures = (row.DS, DS_wavelengths, frequency_GHz, float(p["gain_po_dBi"]), float(p["gain_dBi"]),
               *g_over_t(row, frequency_GHz))
    return figures, time.perf_counter() - start


def sweep_points(n_DS: int, n_frequency: int) -> list[tuple[float, float]]:
    diameters = np.geomspace(*DS_RANGE_M, n_DS)
    frequencies = np.linspace(*FREQUENCY_RANGE_GHZ, n_frequency)
    return [(float(ds), float(f)) for ds in diameters for f in frequencies]


def run_serial(points: list[tuple[float, float]]) -> list[tuple[tuple[float, ...], float]]:
    return [analyse(ds, f) for ds, f in points]


def run_on_cluster(points: list[tuple[float, float]], scheduler: str | None,
                   workers: int) -> list[tuple[tuple[float, ...], float]]:
    import logging

    from distributed import Client, LocalCluster

    if scheduler is None:
        # (distributed 2022.12 has no type annotations)
        cluster = LocalCluster(  # type: ignore[no-untyped-call]
            n_workers=workers, threads_per_worker=1, dashboard_address=None, silence_logs=logging.ERROR)
        with cluster, Client(cluster) as client:  # type: ignore[no-untyped-call]
            return gather(client, points)
    try:
        client = Client(scheduler, timeout="5s")  # type: ignore[no-untyped-call]
    except (OSError, TimeoutError) as e:
        sys.exit(f"cluster_sweep: no dask scheduler answers at {scheduler}: {e}")
    with client:
        return gather(client, points)


def gather(client: Any, points: list[tuple[float, float]]) -> list[tuple[tuple[float, ...], float]]:
    futures = client.map(analyse, [p[0] for p in points], [p[1] for p in points], pure=False)
    results: list[tuple[tuple[float, ...], float]] = client.gather(futures)
    return results


def grid_argument(text: str) -> tuple[int, int]:
    try:
        n_DS, n_f = (int(v) for v in text.lower().split("x"))
    except ValueError:
        raise argparse.ArgumentTypeError(f"expected NDSxNF, two whole numbers such as 8x6, found {text!r}") from None
    if n_DS < 2 or n_f < 1:
        raise argparse.ArgumentTypeError(f"expected at least 2 diameters and 1 frequency, found {text!r}")
    return n_DS, n_f


def workers_argument(text: str) -> int:
    try:
        n = int(text)
    except ValueError:
        n = 0
    if n < 1:
        raise argparse.ArgumentTypeError(f"expected a whole number from 1 up, found {text!r}")
    return n


def main() -> None:
    parser = argparse.ArgumentParser(description="A DS x frequency sweep of the typical Cassegrain on a dask "
                                                 "cluster, written as CSV.")
    parser.add_argument("out", nargs="?", default="cluster_sweep.csv", help="the CSV file to write")
    parser.add_argument("--scheduler", metavar="ADDRESS", help="a running dask scheduler, tcp://HOST:8786")
    parser.add_argument("--serial", action="store_true", help="run here, in one process, without dask")
    parser.add_argument("--workers", type=workers_argument, default=os.cpu_count() or 1,
                        help="worker processes of the local cluster (default: the cores)")
    parser.add_argument("--grid", type=grid_argument, default=(8, 6), metavar="NDSxNF",
                        help="diameters x frequencies (default 8x6)")
    args = parser.parse_args()
    if args.serial and args.scheduler:
        parser.error("--serial and --scheduler exclude each other")

    points = sweep_points(*args.grid)
    start = time.perf_counter()
    if args.serial:
        results, where = run_serial(points), "serially"
    else:
        results = run_on_cluster(points, args.scheduler, args.workers)
        where = f"on {args.scheduler}" if args.scheduler else f"on a local cluster of {args.workers} workers"
    wall = time.perf_counter() - start

    columns = COLUMNS + g_over_t_column()
    table = np.array([figures for figures, _ in results], dtype=[(name, "f8") for name, _ in columns])
    with open(args.out, "w", newline="") as f:
        writer = csv.writer(f)
        writer.writerow([title for _, title in columns])
        for record in table:
            writer.writerow([repr(float(v)) for v in record])
    seconds = np.array([s for _, s in results])
    print(f"wrote {args.out}: {len(points)} designs {where} in {wall:.1f} s; one design takes "
          f"{np.median(seconds):.3f} s of one core (median, {seconds.min():.3f} to {seconds.max():.3f} s)")


if __name__ == "__main__":
    main()
