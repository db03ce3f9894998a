"""examples/cluster_sweep.py: the same sweep on a local dask cluster and in
one process, byte for byte; its numbers those of the module."""
import os
import re
import signal
import socket
import subprocess
import sys

import numpy as np
import pytest

import vantorel
from conftest import SOURCE, example_environment, read_csv

SCRIPT = SOURCE / "examples" / "cluster_sweep.py"
C = 0.2997925   # the speed of light, metres times GHz, as the programs take it


# A small grid of the same family: the two end diameters at every frequency
# (the default 8 x 6 costs a minute of one core and shows nothing more).
GRID = ["--grid", "2x6"]
N_DS = 2


def run(args, cwd, timeout=600):
    return subprocess.run([sys.executable, str(SCRIPT), *args], cwd=cwd, capture_output=True, text=True,
                          timeout=timeout, env=example_environment())


@pytest.fixture(scope="module")
def serial(tmp_path_factory):
    where = tmp_path_factory.mktemp("serial")
    done = run(["serial.csv", "--serial", *GRID], where)
    assert done.returncode == 0, done.stderr
    return where / "serial.csv"


def test_a_local_cluster_writes_the_serial_runs_bytes(serial, tmp_path):
    pytest.importorskip("distributed")
    done = run(["cluster.csv", "--workers", "2", *GRID], tmp_path)
    assert done.returncode == 0, done.stderr
    assert "on a local cluster of 2 workers" in done.stdout
    assert (tmp_path / "cluster.csv").read_bytes() == serial.read_bytes()


def test_the_sweep_is_the_case_6_family_in_sweep_order(serial):
    rows = read_csv(serial)
    assert rows[0][:5] == ["DS (m)", "DS (wavelengths)", "Frequency (GHz)", "gain_po_dBi", "gain_dBi"]
    values = np.array([[float(v) for v in r] for r in rows[1:]])
    assert values.shape[0] == N_DS * 6
    DS, size, f = values[:, 0], values[:, 1], values[:, 2]
    # DS outermost: N_DS diameters from 0.25 to 2.5 m, each a ratio of
    # 10^(1/(N_DS - 1)) above the one before (to single precision); 8 to 13
    # GHz inside.
    diameters = DS.reshape(N_DS, 6)
    assert np.all(diameters == diameters[:, :1])
    assert diameters[0, 0] == 0.25 and diameters[-1, 0] == 2.5
    assert np.allclose(diameters[1:, 0] / diameters[:-1, 0], 10 ** (1 / (N_DS - 1)), rtol=1e-6)
    assert np.all(f.reshape(N_DS, 6) == [8, 9, 10, 11, 12, 13])
    assert np.allclose(size, DS * f / C, rtol=1e-7)   # c to its 7 digits
    # Every cell is the float's repr: it reads back to the same text.
    assert all(repr(float(v)) == v for r in rows[1:] for v in r)
    # A row against the module called here: the typical Cassegrain 12 m
    # across, its subreflector 0.25 m at 10 GHz, 12 dB taper.
    d = vantorel.design("none", 1, "cassegrain", "DM", [12], LM=1, LS=3, TE=20).row(0)
    row = vantorel.design("none", 6, "cassegrain", "DS", [0.25], DM=d.DM, FM=d.FM, TE=d.TE).row(0)
    p = vantorel.pattern(row, "m", 10, edge_taper=12, diffraction=True)
    k = 2  # DS 0.25 m, 10 GHz
    assert (values[k, 0], values[k, 2]) == (0.25, 10)
    assert (values[k, 3], values[k, 4]) == (p["gain_po_dBi"], p["gain_dBi"])
    assert rows[0][5] == "g_over_t_dBK"
    assert values[k, 5] == vantorel.budget(row, "m", 10, edge_taper=12)["g_over_t_dBK"]
    # Blockage: at one frequency the aperture gain falls as DS grows.
    assert np.all(np.diff(values[:, 4].reshape(N_DS, 6), axis=0) < 0)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def listening(port, seconds=60):
    """Waits until something accepts connections on the port."""
    import time
    end = time.monotonic() + seconds
    while True:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            if time.monotonic() > end:
                raise
            time.sleep(0.2)


def test_the_readmes_commands_sweep_on_a_scheduler_and_its_workers(serial, tmp_path):
    pytest.importorskip("distributed")
    readme = (SOURCE / "README.md").read_text()
    block = re.search(r"### Sweeps on many machines\n.*?```sh\n(.*?)```", readme, re.S).group(1)
    port = str(free_port())
    commands = [line.split("#")[0].strip().replace("HOST", "127.0.0.1").replace("8786", port)
                .replace("examples/", f"{SOURCE}/examples/").split() for line in block.strip().splitlines()]
    assert [c[:2] for c in commands] == [["dask", "scheduler"], ["dask", "worker"],
                                         ["/usr/bin/python3", f"{SOURCE}/examples/cluster_sweep.py"]]
    started = []
    try:
        for command in commands[:2]:
            started.append(subprocess.Popen(command, cwd=tmp_path, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL, env=example_environment(),
                                            start_new_session=True))
            if command[1] == "scheduler":
                listening(int(port))
        done = subprocess.run(commands[2] + GRID, cwd=tmp_path, capture_output=True, text=True, timeout=600,
                              env=example_environment())
    finally:
        for p in reversed(started):
            os.killpg(p.pid, signal.SIGTERM)
            p.wait(timeout=60)
    assert done.returncode == 0, done.stderr
    assert f"on tcp://127.0.0.1:{port}" in done.stdout
    assert (tmp_path / "sweep.csv").read_bytes() == serial.read_bytes()


def test_no_scheduler_listening_is_status_1_naming_the_address(tmp_path):
    pytest.importorskip("distributed")
    address = f"tcp://127.0.0.1:{free_port()}"   # a port nothing listens on
    done = run(["x.csv", "--scheduler", address], tmp_path, timeout=10)
    assert done.returncode == 1
    assert address in done.stderr
    assert not (tmp_path / "x.csv").exists()


@pytest.mark.parametrize("args, message", [
    (["--workers", "0"], "--workers"),
    (["--grid", "8by6"], "--grid"),
    (["--serial", "--scheduler", "tcp://127.0.0.1:8786"], "exclude each other"),
])
def test_bad_arguments_are_one_line_and_status_2(args, message, tmp_path):
    done = run(["x.csv", *args], tmp_path, timeout=60)
    assert done.returncode == 2 and message in done.stderr
