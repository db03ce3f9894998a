"""vantorel-report with standard error at a real terminal (a pseudo-terminal).

Run with the system python3 (Debian's python3-pexpect):
    /usr/bin/python3 tests/terminal/test_report_terminal.py build/vantorel-report tests/sessions

Eight tables (four copies of the 100-wavelength analysis, whose rows take
about a second each for the subreflector's diffraction), standard output to
a file: the progress line names the table and row, is rewritten in place
with a carriage return and is erased; Ctrl-C typed at the terminal finishes
the row in hand, writes the page that says where it stopped and the CSV
files of what was finished, and ends with status 130.
"""
import os
import re
import sys
import tempfile
import unittest

import pexpect

REPORT = None
SESSIONS = None


def big_file(directory):
    with open(os.path.join(SESSIONS, "analysis-100-wavelengths.out"), encoding="utf-8") as f:
        one = f.read()
    with open(os.path.join(directory, "vantorel.out"), "w", encoding="utf-8") as f:
        f.write(one * 4)


def spawn(directory):
    # Standard output to a file: the progress follows standard error alone.
    return pexpect.spawn("/bin/sh", ["-c", "exec '%s' > out.txt" % REPORT], cwd=directory,
                         env=dict(os.environ, TERM="xterm"), encoding="utf-8", dimensions=(24, 200),
                         timeout=120)


class ReportAtATerminal(unittest.TestCase):
    def test_progress_and_ctrl_c(self):
        with tempfile.TemporaryDirectory() as d:
            big_file(d)
            child = spawn(d)
            # The progress of table 2's first row, drawn over the line before.
            child.expect(r"\r\x1b\[Kvantorel-report: table 2 of 8, row 1 of 2, \d+:\d\d spent, about \d+:\d\d left")
            child.sendintr()
            child.expect(pexpect.EOF)
            child.close()
            self.assertEqual(child.exitstatus, 130)
            # The line is erased before the one line saying where it stopped.
            rest = child.before
            self.assertIn("\r\x1b[Kvantorel-report: interrupted after row ", rest)
            stopped = re.search(r"interrupted after row (\d) of table (\d)", rest)
            self.assertIsNotNone(stopped, rest)
            table = int(stopped.group(2))
            self.assertIn(table, (2, 3, 4))
            with open(os.path.join(d, "vantorel-report.html"), encoding="utf-8") as f:
                page = f.read()
            self.assertIn("<body>\n<p class=\"problems\"><strong>Interrupted (Ctrl-C) after row %s of table %d; "
                          "the rows after it were not computed." % (stopped.group(1), table), page)
            self.assertTrue(os.path.exists(os.path.join(d, "table-01-geometry.csv")))
            self.assertTrue(os.path.exists(os.path.join(d, "table-02-analysis.csv")))
            self.assertFalse(os.path.exists(os.path.join(d, "table-05-geometry.csv")))
            with open(os.path.join(d, "out.txt"), encoding="utf-8") as f:
                self.assertEqual(f.read().count("\n"), 1)


if __name__ == "__main__":
    REPORT, SESSIONS = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
