"""vantorel-report at a terminal: the progress line and Ctrl-C.

Run with the system python3 (Debian's python3-pexpect):
    /usr/bin/python3 tests/terminal/test_report_terminal.py build/vantorel build/vantorel-report

A 3 m Cassegrain (FM 1.05 m, feed angle 12 degrees) with DS from 0.125 to
0.3 m in steps of 1 mm: 176 rows, each with the physical optics of a
subreflector of 42 to 100 wavelengths at 100 GHz.  At a terminal the report
shows its progress on one line rewritten in place; the first Ctrl-C finishes
the row in hand, writes the finished rows and a page that says so, and ends
with status 130.  With standard error not a terminal: no progress line, no
carriage return, no escape sequence.
"""
import csv
import os
import re
import signal
import subprocess
import sys
import tempfile
import unittest

import pexpect

VANTOREL = REPORT = None

SCRIPT = "1\n6\n-1\n3\n3\n1.05\n12\n0.125,0.3,0.001\nno\n0\n0\n"
OPTIONS = ["--frequency", "100", "--unit", "m", "--edge-taper", "12"]


def geometry_file(directory):
    subprocess.run([VANTOREL], input=SCRIPT, text=True, cwd=directory, check=True, stdout=subprocess.DEVNULL)
    return os.path.join(directory, "vantorel.out")


class ReportAtATerminal(unittest.TestCase):
    def test_progress_then_ctrl_c_keeps_the_finished_rows(self):
        with tempfile.TemporaryDirectory() as d:
            geometry_file(d)
            child = pexpect.spawn(REPORT, OPTIONS + ["-o", "out"], cwd=d, encoding="utf-8", timeout=120,
                                  env=dict(os.environ, TERM="xterm"))
            child.expect(r"\rvantorel-report: table 1 of 1, row (\d+) of 176, ")
            child.kill(signal.SIGINT)
            child.expect(r"interrupted \(Ctrl-C\) after row (\d+) of table 1")
            done = int(child.match.group(1))
            # The progress line was erased before the message.
            self.assertTrue(child.before.endswith("\r\x1b[Kvantorel-report: "), repr(child.before[-80:]))
            child.expect(pexpect.EOF)
            child.close()
            self.assertEqual(child.exitstatus, 130)
            self.assertGreaterEqual(done, 1)
            self.assertLess(done, 176)
            with open(os.path.join(d, "out", "table-01-geometry.csv")) as f:
                rows = f.read().splitlines()
            self.assertEqual(len(rows), done + 1)
            # Every finished row carries its PO gain and return loss, and
            # its noise temperature and G/T.
            header = next(csv.reader([rows[0]]))
            wanted = [header.index(t) for t in ("Antenna gain, PO subreflector (dBi)", "PO return loss (dB)",
                                                  "Antenna noise temperature (K)", "G/T (dB/K)")]
            for row in csv.reader(rows[1:]):
                for j in wanted:
                    self.assertNotEqual(row[j], "", header[j])
            with open(os.path.join(d, "out", "vantorel-report.html")) as f:
                page = f.read()
            self.assertIn("Interrupted (Ctrl-C) after row %d of table 1; the rows after it were not computed." % done,
                          page)
            self.assertTrue(page.endswith("</html>\n"))

    def test_no_progress_line_without_a_terminal(self):
        with tempfile.TemporaryDirectory() as d:
            geometry_file(d)
            run = subprocess.run([REPORT, "--frequency", "12", "--unit", "m", "-o", "out"], cwd=d,
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertNotIn("\r", run.stderr)
            self.assertNotIn("\x1b", run.stderr)
            self.assertNotIn("row 1 of", run.stderr)


if __name__ == "__main__":
    VANTOREL, REPORT = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
