"""A person at a real terminal (a pseudo-terminal), typing the typical run.

Run with the system python3 (Debian's python3-pexpect):
    /usr/bin/python3 tests/terminal/test_terminal.py build/vantorel

The main session has a typo at a single value, a word at a menu, a bad token in
the second line of a range (which drops the numbers of the first line), a
range edited with Ctrl-A, Ctrl-E and the Left arrow, a range recalled with
Up, and Ctrl-D at the blockage prompt.  Its vantorel.out must equal that of
the same answers given as a script.  Others: menu answers outside the choices,
Ctrl-D inside the dialogue, and the answers of the run before recalled.
"""
import os
import subprocess
import sys
import tempfile
import unittest

import pexpect

VANTOREL = None

UP, LEFT = "\x1b[A", "\x1b[D"
CTRL_A, CTRL_E, CTRL_D = "\x01", "\x05", "\x04"

BLOCKAGE = " Enter blockage: 0 stop, 1 No condition, 2 Minimum blockage "
LAST_VARY_LINE = "       4 Feed half subtended angle "
ANGLE = " Enter feed half subtended angle or - f/D(effective) "
RANGE = " Enter diameter  start,stop,step "

# The same answers as a script; the input ends at the blockage prompt.
SCRIPT = "1\n1\n-1\n1\n1\n3\n20\n10,12,1\nyes\n10\n1\n1\n1\n20,10\n10,12,1\n0\n0\n"


def spawn(directory, args=()):
    # The answers of earlier runs are kept under XDG_STATE_HOME: each test
    # has its own, in its directory.
    env = dict(os.environ, TERM="xterm", XDG_STATE_HOME=os.path.join(directory, "state"))
    env.pop("EDITRC", None)
    return pexpect.spawn(VANTOREL, list(args), cwd=directory, env=env, encoding="utf-8",
                         dimensions=(24, 200), timeout=60)


def answer(child, prompt, text):
    child.expect_exact(prompt)
    child.send(text + "\r")


class TerminalSession(unittest.TestCase):
    def test_typed_session_forgives_typos_and_recalls_answers(self):
        with tempfile.TemporaryDirectory() as typed_dir, tempfile.TemporaryDirectory() as script_dir:
            child = spawn(typed_dir)
            answer(child, BLOCKAGE, "1")
            answer(child, " Enter case ", "1")
            answer(child, " Enter type: -1 Cassegrain, 1 Gregorian ", "-1")
            answer(child, LAST_VARY_LINE, "one")
            # One line on standard error, then the prompt's own text again,
            # without the menu lines above it.
            answer(child, 'vantorel: expected a whole number, found "one"\r\n' + LAST_VARY_LINE, "1")
            answer(child, " Enter distance from main vertex to feed ", "1")
            answer(child, " Enter distance from feed to subreflector vertex ", "3")
            answer(child, ANGLE, "2o")
            answer(child, 'vantorel: expected a number, found "2o"\r\n' + ANGLE, "20")
            # 10 and 12 are dropped with the bad second line.
            answer(child, RANGE, "10,12")
            child.send("x\r")
            # "0,121", then 1 at the start, then the comma before the last 1.
            child.expect_exact('vantorel: expected a number, found "x"\r\n' + RANGE)
            child.send("0,121" + CTRL_A + "1" + CTRL_E + LEFT + ",\r")
            child.expect_exact("  12.0000")
            answer(child, " Feed reflection coefficient? ", "yes")
            answer(child, " Enter main reflector diameter ", "10")
            answer(child, " Enter units: 1 in, 2 cm, 3 ft, 4 m, 5 wavelengths ", "1")
            answer(child, "       3 vary feed edge taper ", "1")
            answer(child, "       2 feed edge taper ", "1")
            answer(child, " Enter beamwidth, beamwidth level ", "20,10")
            # Earlier answers, newest first: 20,10 / 1 (unit, sweep and feed
            # choice: repeats are kept once) / 10 / yes / 10,12,1.
            child.expect_exact(" Enter frequency (GHz) start,stop,step ")
            child.send(UP * 5)
            child.expect_exact("10,12,1")
            child.send("\r")
            child.expect_exact(" 12.0000")
            answer(child, "       3 vary feed edge taper ", "0")
            answer(child, LAST_VARY_LINE, "0")
            child.expect_exact(BLOCKAGE)
            child.send(CTRL_D)
            child.expect(pexpect.EOF)
            child.close()
            self.assertEqual(child.exitstatus, 0, child.before)
            self.assertNotIn("input ended", child.before)

            scripted = subprocess.run([VANTOREL], cwd=script_dir, input=SCRIPT.encode(),
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            self.assertEqual(scripted.returncode, 0, scripted.stderr)
            with open(os.path.join(typed_dir, "vantorel.out"), encoding="utf-8") as f:
                typed_out = f.read()
            with open(os.path.join(script_dir, "vantorel.out"), encoding="utf-8") as f:
                script_out = f.read()
            self.assertIn(" Frequency  PO Rtn Ls GO Rtn Ls  Gain dB", script_out)
            self.assertEqual(typed_out.splitlines(), script_out.splitlines())

    def test_menus_ask_again_and_ctrl_d_leaves(self):
        # Answers outside a menu's choices are reported with the choices and
        # asked again; a range continued on a new line shows "> "; Ctrl-D in
        # the middle of the dialogue leaves: status 0, no report, the file
        # holding the table written before.
        with tempfile.TemporaryDirectory() as directory:
            with open(os.path.join(directory, "tables.txt"), "w", encoding="utf-8") as f:
                f.write("earlier\n")
            child = spawn(directory, ["-o", "tables.txt"])
            answer(child, BLOCKAGE, "3")
            answer(child, 'vantorel: expected 0, 1 or 2, found "3"\r\n' + BLOCKAGE, "1")
            answer(child, " Enter case ", "9")
            answer(child, 'vantorel: expected 1 to 7, found "9"\r\n Enter case ', "1")
            answer(child, " Enter type: -1 Cassegrain, 1 Gregorian ", "2")
            answer(child, 'vantorel: expected -1 or 1, found "2"\r\n Enter type: -1 Cassegrain, 1 Gregorian ', "-1")
            answer(child, LAST_VARY_LINE, "5")
            answer(child, 'vantorel: expected 0 to 4, found "5"\r\n' + LAST_VARY_LINE, "1")
            answer(child, " Enter distance from main vertex to feed ", "1")
            answer(child, " Enter distance from feed to subreflector vertex ", "3")
            answer(child, ANGLE, "20")
            answer(child, RANGE, "10")
            answer(child, "\r\n> ", "12 1")
            answer(child, " Feed reflection coefficient? ", CTRL_D)
            child.expect(pexpect.EOF)
            child.close()
            self.assertEqual(child.exitstatus, 0, child.before)
            self.assertNotIn("vantorel:", child.before)
            with open(os.path.join(directory, "tables.txt"), encoding="utf-8") as f:
                tables = f.read()
            self.assertTrue(tables.startswith("\n Cassegrain geometry\n"), tables)
            self.assertTrue(tables.endswith("  12.0000   4.8563      2.3746     1.0719    1.9281   4.2621\n"), tables)
            self.assertFalse(os.path.exists(os.path.join(directory, "vantorel.out")))

    def test_answers_of_the_run_before_are_recalled(self):
        with tempfile.TemporaryDirectory() as directory:
            child = spawn(directory)
            answer(child, BLOCKAGE, "2")
            answer(child, " Enter case ", "1")
            child.send(CTRL_D)
            child.expect(pexpect.EOF)
            child.close()
            # The next run: Up at its first prompt brings back the last answer.
            child = spawn(directory)
            child.expect_exact(BLOCKAGE)
            child.send(UP + UP + "\r")
            answer(child, " Enter case ", CTRL_D)
            child.expect(pexpect.EOF)
            child.close()
            self.assertEqual(child.exitstatus, 0)

    def test_screen_through_a_pipe_still_asks_again(self):
        # vantorel | cat: standard input is the terminal, so a person is
        # typing; the prompts travel through the pipe with everything else.
        with tempfile.TemporaryDirectory() as directory:
            env = dict(os.environ, TERM="xterm")
            child = pexpect.spawn("/bin/bash", ["-c", "set -o pipefail; '%s' | cat" % VANTOREL], cwd=directory,
                                  env=env, encoding="utf-8", dimensions=(24, 200), timeout=60)
            answer(child, BLOCKAGE, "1.5")
            answer(child, 'vantorel: expected a whole number, found "1.5"\r\n' + BLOCKAGE, "0")
            child.expect(pexpect.EOF)
            child.close()
            self.assertEqual(child.exitstatus, 0)


if __name__ == "__main__":
    VANTOREL = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
