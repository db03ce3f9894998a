#!/usr/bin/env python3
"""Independent double-precision reference of one return-loss analysis step.

vantorel computes the feed reflection coefficient of a subreflector in single
precision.  This script recomputes the same quantities from the formulas of
the analysis, in double precision and without sharing any code with the
program, to check the numbers recorded in tests/sessions/ (the typical run,
its design at about 100 and 400 wavelengths and with a 6-degree feed beam, a
minimum-blockage design swept in edge taper, a Gregorian swept in beamwidth):

  geometry   case 1 of the no-condition designs (given DM, LM, LS, TE), case 2
             (given DM, FM, LM, TE), case 1 of the minimum-blockage designs
             (given DM, FM, LM and the feed diameter)
  DURGEO     subreflector conic and feed position in metres
  SUBGEO     polar sampling grid: rings of width ~s, a multiple of 4 points each
  GAUEXP     Gaussian beam parameter b from beamwidth and level
  GAUPAT     on-axis far-field amplitude sqrt(D)/kappa (forward half-space power,
             D by quadrature of its defining integral)
  GAUNORM    near-field normalisation Cn so that R*|E(R)| equals the far field
  GAUPAN     Gaussian near field (1 + cos t) w0/w Cn (-j) exp(-a - j Phi)
  currents   J = a x h,  a = dA n,  h = 2 (E_t phi^ - E_p theta^) / eta0
  coupling   Gamma = (j/2) sum E_f . J   (no conjugation)
  results    PO return loss -20 log10|Gamma|, GO return loss from the printed
             geometry in the user's unit, gain 10 log10 g of the near field

Usage:
  analysis_reference.py                 print the typical run's analysis rows
  analysis_reference.py [--design NAME] --check FILE
                                        compare with the rows of the first
                                        analysis table of FILE (a vantorel.out
                                        of the design NAME, see design(): by
                                        default the typical one), at the
                                        swept values and with the frequency,
                                        beamwidth and level FILE echoes;
                                        exit status 1 when a value differs by
                                        more than the tolerance (0.02 dB)

The tolerance: the program prints two decimals of results computed in single
precision.  Rounding of the print alone gives up to 0.005 dB; single-precision
sums over a few dozen points and the near-field normalisation add far less
than 0.01 dB.  0.02 dB therefore passes a correct program and fails any error
in a formula (a wrong factor of the current, coupling or gain moves the result
by a tenth of a dB or more).
"""

import cmath
import math
import sys

C_LIGHT = 0.2997925      # metres times GHz
ETA0 = 376.73            # ohms
KAPPA = 0.1826374        # sqrt(4 pi / eta0), far-field amplitude to directivity
KAPPA_P = 0.182637       # the same constant as the gain of the table uses it
DEG = math.pi / 180.0
LOG10E = math.log10(math.e)
UNIT_FACTOR = {1: 0.0254, 2: 0.01, 3: 0.3048, 4: 1.0, 5: 1.0}
TOLERANCE_DB = 0.02


# ---------------------------------------------------------------- geometry
def case1_geometry(T, DM, LM, LS, TE):
    """No-condition case 1: given DM, LM, LS and TE, returns FM, DS, A, FS."""
    t = math.tan(TE / 2.0)
    s = math.sin(TE)
    FS = LS * (T * DM - 4.0 * LM * t) / (2.0 * T * DM + 8.0 * LS * t)
    FM = 2.0 * FS + LM
    A = LS - FS
    Q = DM * DM + 16.0 * FM * FM
    DS = 4.0 * (LS - FS) / (1.0 / s + T * Q / (8.0 * FM * DM))
    return FM, DS, A, FS


def blockage_case1_geometry(T, DM, FM, LM, DF):
    """Minimum-blockage case 1 (phase centre in the feed aperture): given DM,
    FM, LM and the feed diameter DF, returns FS, DS, TE, LS, A."""
    FS = (FM - LM) / 2.0
    DS = FM * DF / (2.0 * FS)
    TE = math.atan(8.0 * DM * FM * DS / (32.0 * FS * FM * DM + T * DS * (16.0 * FM * FM - DM * DM)))
    LS = 2.0 * T * DM * FS / (T * DM - 4.0 * FM * math.tan(TE / 2.0))
    return FS, DS, TE, LS, LS - FS


def case2_geometry(T, DM, FM, LM, TE):
    """No-condition case 2: given DM, FM, LM and TE, returns DS, LS, A, FS."""
    t = math.tan(TE / 2.0)
    s = math.sin(TE)
    Q = DM * DM + 16.0 * FM * FM
    A = (FM - LM) * (T * DM + 4.0 * FM * t) / (2.0 * (T * DM - 4.0 * FM * t))
    LS = (FM - LM) * T * DM / (T * DM - 4.0 * FM * t)
    FS = (FM - LM) / 2.0
    DS = (16.0 * s * DM * FM * (FM - LM) * (T * DM + 4.0 * FM * t)
          / (8.0 * FM * DM * (T * DM - 4.0 * FM * t) + s * Q * (DM - 4.0 * T * FM * t)))
    return DS, LS, A, FS


def design(name):
    """DM, FM, FS, A, TE, LS, DS (inches) of a design the sessions analyse:
    'typical'   no-condition case 1, Cassegrain, DM 10, LM 1, LS 3, TE 20
    'blockage'  minimum-blockage case 1, Cassegrain, DM 100, FM 40, LM 5,
                feed diameter 6
    'gregorian' no-condition case 2, Gregorian, DM 100, FM 40, LM 10, TE 12"""
    if name == "blockage":
        DM, FM = 100.0, 40.0
        FS, DS, TE, LS, A = blockage_case1_geometry(-1.0, DM, FM, 5.0, 6.0)
        return DM, FM, FS, A, TE, LS, DS
    if name == "gregorian":
        DM, FM, TE = 100.0, 40.0, 12.0 * DEG
        DS, LS, A, FS = case2_geometry(1.0, DM, FM, 10.0, TE)
        return DM, FM, FS, A, TE, LS, DS
    DM, LS, TE = 10.0, 3.0, 20.0 * DEG
    FM, DS, A, FS = case1_geometry(-1.0, DM, 1.0, LS, TE)
    return DM, FM, FS, A, TE, LS, DS


def durgeo(DM_m, DS_m, fd_main, fd_eff, hyperboloid):
    M = fd_eff / fd_main
    e = (M + 1.0) / (M - 1.0)
    if not hyperboloid:
        e = 1.0 / e
    thf = 2.0 * math.atan(1.0 / (4.0 * fd_eff))
    if hyperboloid:
        two_c = e * (e * math.cos(thf) - 1.0) * DS_m / ((e * e - 1.0) * math.sin(thf))
    else:
        two_c = e * (1.0 - e * math.cos(thf)) * DS_m / ((1.0 - e * e) * math.sin(thf))
    c = two_c / 2.0
    As = c / e
    Bs = math.sqrt(abs(c * c - As * As))
    FM_m = fd_main * DM_m
    O = (0.0, 0.0, FM_m - c)
    F = (0.0, 0.0, FM_m - 2.0 * c)
    return As, Bs, O, F


def subgeo(DS_m, As, Bs, hyperboloid, O, s):
    """Yields (position, dA, normal) ring by ring, counter-clockwise."""
    nr = int(DS_m / (2.0 * s) + 0.5)
    if nr <= 0:
        return
    dr = (DS_m / 2.0) / nr
    q = (Bs / As) ** 2
    for i in range(1, nr + 1):
        rho_i = (i - 1 + 0.5) * dr
        inner, outer = rho_i - dr / 2.0, rho_i + dr / 2.0
        area = (outer * outer - inner * inner) / 2.0
        n = int(2.0 * math.pi * rho_i / s + 0.5)
        nphi = 4 * (n // 4) + 4
        dphi = 2.0 * math.pi / nphi
        for j in range(nphi):
            phi = j * dphi
            x, y = rho_i * math.cos(phi), rho_i * math.sin(phi)
            rho2 = x * x + y * y
            if hyperboloid:
                z = As * math.sqrt(1.0 + rho2 / (Bs * Bs))
            else:
                z = As * math.sqrt(1.0 - rho2 / (Bs * Bs))
            W = math.sqrt(x * x + y * y + (q * z) ** 2)
            if hyperboloid:
                nv = (x / W, y / W, -q * z / W)
            else:
                nv = (-x / W, -y / W, -q * z / W)
            dA = area * dphi / abs(nv[2])
            yield (O[0] + x, O[1] + y, O[2] + z), dA, nv


# -------------------------------------------------------------- feed model
def gauexp(k, BW, L):
    thb = BW / 2.0 * DEG
    return (abs(L) / 20.0 + math.log10((1.0 + math.cos(thb)) / 2.0)) / (k * (1.0 - math.cos(thb)) * LOG10E)


def half_space_directivity(q):
    """Directivity of ((1 + cos t)/2)^2 exp(-q (1 - cos t)) over the forward
    half-space, by quadrature of its defining integral: D = 2 / I with
    I = int_0^1 ((1 + u)/2)^2 exp(-q (1 - u)) du.  In t = q (1 - u) the
    integrand is (1 - t/(2q))^2 e^-t / q on [0, q]; Simpson's rule over
    [0, min(q, 60)] (the tail is below e^-60), so no exponential of q is
    ever formed and narrow beams (q of thousands) stay finite."""
    n = 6000
    top = min(q, 60.0)
    h = top / n
    total = 0.0
    for i in range(n + 1):
        t = i * h
        w = 1.0 - t / (2.0 * q)
        weight = 1 if i in (0, n) else (4 if i % 2 else 2)
        total += weight * w * w * math.exp(-t)
    return 2.0 * q / (total * h / 3.0)


def gaupan(k, r, th, ph, b, Cn):
    """Linearly polarised Gaussian near field: (E_theta, E_phi)."""
    z = r * math.cos(th)
    x = r * math.sin(th) * math.cos(ph)
    y = r * math.sin(th) * math.sin(ph)
    w0 = math.sqrt(2.0 * b / k)
    w = w0 * math.sqrt(1.0 + (z / b) ** 2)
    Rc = z * (1.0 + (b / z) ** 2)
    psi = math.atan(z / b)
    a = (x * x + y * y) / (w * w)
    Phi = k * z + k * (x * x + y * y) / (2.0 * Rc) - psi
    amp = (1.0 + math.cos(th)) * (w0 / w) * Cn
    U = -1j * amp * cmath.exp(-a - 1j * Phi)
    return U * math.cos(ph), -U * math.sin(ph)


def gaunorm(k, b):
    D = half_space_directivity(2.0 * k * b)
    E0 = math.sqrt(D) / KAPPA
    R = 100.0 * k * (2.0 * b / k) / math.pi
    U, _ = gaupan(k, R, 0.0, 0.0, b, 1.0)
    return E0 / (abs(U) * R)


def spherical(d):
    r = math.sqrt(d[0] ** 2 + d[1] ** 2 + d[2] ** 2)
    th = math.acos(d[2] / r)
    ph = 0.0 if th == 0.0 else math.atan2(d[1], d[0])
    return r, th, ph


def unit_vectors(th, ph):
    rh = (math.sin(th) * math.cos(ph), math.sin(th) * math.sin(ph), math.cos(th))
    thh = (math.cos(th) * math.cos(ph), math.cos(th) * math.sin(ph), -math.sin(th))
    phh = (-math.sin(ph), math.cos(ph), 0.0)
    return rh, thh, phh


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


# ------------------------------------------------------------ one step
def analysis_step(DM, FM, FS, A, TE, LS, DS, unit, f, BW, L):
    """One row: (PO return loss, GO return loss, gain, number of points)."""
    factor = UNIT_FACTOR[unit]
    lam_u = 1.0 if unit == 5 else C_LIGHT / (f * factor)
    k_u = 2.0 * math.pi / lam_u
    k = 2.0 * math.pi * f / C_LIGHT
    lam = C_LIGHT / f
    hyperboloid = FS / A > 1.0
    fd_main = FM / DM
    fd_eff = 1.0 / (4.0 * math.tan(TE / 2.0))
    DM_m, DS_m = DM * factor, DS * factor
    As, Bs, O, F = durgeo(DM_m, DS_m, fd_main, fd_eff, hyperboloid)
    size = DS_m / lam
    spacing = lam / 4.0 if size <= 100.0 else lam / 2.0
    b = gauexp(k, BW, L)
    Cn = gaunorm(k, b)

    gamma = 1.0 + 0j
    npoints = 0
    if size <= 400.0:
        S = 0j
        for P, dA, nv in subgeo(DS_m, As, Bs, hyperboloid, O, spacing):
            npoints += 1
            r, th, ph = spherical((P[0] - F[0], P[1] - F[1], P[2] - F[2]))
            _, thh, phh = unit_vectors(th, ph)
            Et, Ep = gaupan(k, r, th, ph, b, Cn)
            a = tuple(dA * c for c in nv)
            h = tuple(2.0 * (Et * phh[i] - Ep * thh[i]) / ETA0 for i in range(3))
            J = cross(a, h)
            Ef = tuple(Et * thh[i] + Ep * phh[i] for i in range(3))
            S += sum(Ef[i] * J[i] for i in range(3))
        gamma = 0.5j * S
    po = -20.0 * math.log10(abs(gamma)) if gamma != 0 else float("inf")

    r = LS * factor
    Et, _ = gaupan(k, r, 0.0, 0.0, b, Cn)
    g = abs(Et) ** 2 * (KAPPA_P * r) ** 2

    p = abs(FS * FS - A * A) / A
    curv = p / (p + LS) if hyperboloid else p / abs(LS - p)
    go = -20.0 * math.log10(curv * g / (4.0 * k_u * LS))
    return po, go, 10.0 * math.log10(g), npoints


# ------------------------------------------------------- the typical run
# Cassegrain (T = -1), case 1, LM = 1, LS = 3, feed angle 20 degrees, main
# diameter 10 inches; feed beamwidth 20 degrees at 10 dB; 10, 11, 12 GHz.
# Other sessions are checked at the swept values and with the feed their
# file prints (sweep_rows).
def typical_run_rows(frequencies=(10.0, 11.0, 12.0)):
    return sweep_rows("typical", "frequency", frequencies, {"BW": 20.0, "L": 10.0, "f": 0.0})


HEADERS = {
    " Frequency  PO Rtn Ls GO Rtn Ls  Gain dB": "frequency",
    " Beamwidth  PO Rtn Ls GO Rtn Ls  Gain dB": "beamwidth",
    " Edge Taper PO Rtn Ls GO Rtn Ls  Gain dB": "edge taper",
}


def first_sweep(path):
    """The first analysis table of a vantorel.out: its kind, its rows and the
    settings echoed before it (frequency; beamwidth and level)."""
    lines = open(path, encoding="ascii").read().split("\n")
    settings = {"BW": 20.0, "L": 10.0, "f": 0.0}
    for n, line in enumerate(lines):
        fields = line.split()
        if line.startswith(" Beamwidth:"):
            settings["BW"], settings["L"] = float(fields[1]), float(fields[4])
        elif line.startswith(" Frequency (GHz):"):
            settings["f"] = float(fields[2])
        elif line.startswith(" Beamwidth level dB:"):
            settings["L"] = float(fields[3])
        elif line in HEADERS:
            rows = []
            for row in lines[n + 2:]:
                fields = row.split()
                if len(fields) != 4:
                    break
                rows.append(tuple(float(v) for v in fields))
            # A row that is not four numbers (fields run together) ends the
            # table early: the line after the last row must be a prompt's,
            # empty or the end.
            after = lines[n + 2 + len(rows)] if n + 2 + len(rows) < len(lines) else ""
            if after[:10].strip().replace(".", "", 1).lstrip("-").isdigit():
                rows.append((float("nan"),) * 4)
            return HEADERS[line], rows, settings
    return None, [], settings


def sweep_rows(name, kind, xs, settings):
    """Reference rows (x, PO, GO, gain, points) of a sweep over xs, in inches."""
    DM, FM, FS, A, TE, LS, DS = design(name)
    rows = []
    for x in xs:
        f, BW, L = settings["f"], settings["BW"], settings["L"]
        if kind == "frequency":
            f = x
        elif kind == "beamwidth":
            BW = x
        else:
            BW, L = 2.0 * TE / DEG, x
        po, go, gain, n = analysis_step(DM, FM, FS, A, TE, LS, DS, 1, f, BW, L)
        rows.append((x, po, go, gain, n))
    return rows


def main(argv):
    args = argv[1:]
    name = "typical"
    if len(args) >= 2 and args[0] == "--design":
        name, args = args[1], args[2:]
    if len(args) == 2 and args[0] == "--check":
        kind, printed, settings = first_sweep(args[1])
        rows = sweep_rows(name, kind, tuple(row[0] for row in printed), settings)
        ok = len(printed) > 0
        if not ok:
            print("no analysis rows found")
        for ref, got in zip(rows, printed):
            for what, want, have in zip((kind, "PO", "GO", "gain"), ref[:4], got):
                diff = abs(want - have)
                good = diff <= TOLERANCE_DB  # false for NaN as well
                flag = "ok" if good else "DIFFERS"
                ok = ok and good
                print(f"{ref[0]:8.4f} {what:10s} printed {have:9.2f} reference {want:12.6f} {flag}")
        return 0 if ok else 1
    rows = typical_run_rows()
    print(" Frequency  PO Rtn Ls GO Rtn Ls  Gain dB   (double-precision reference, points)")
    for f, po, go, gain, n in rows:
        print(f"{f:10.4f}{po:10.4f}{go:10.4f}{gain:9.4f}   {n}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
