"""A person at a real terminal (a pseudo-terminal), typing the typical run.

Run with the system python3 (Debian's python3-pexpect):
    /usr/bin/python3 tests/terminal/test_terminal.py build/vantorel

The main session has a typo at a single value, a word at a menu, a bad token in
the second line of a range (which drops the numbers of the first line), a
range edited with Ctrl-A, Ctrl-E and the Left arrow, a range recalled with
Up, and Ctrl-D at the blockage prompt.  Its vantorel.out must equal that of
the same answers given as a script.  Others: menu answers outside the choices,
Ctrl-D inside the dialogue, the answers of the run before recalled (also
under ~/.local/state when XDG_STATE_HOME is unset), the results of the run
before kept, text after an answer, and Ctrl-C during an analysis sweep.
"""
import os
import re
import signal
import subprocess
import sys
import tempfile
import unittest

import pexpect

VANTOREL = None

UP, LEFT = "\x1b[A", "\x1b[D"
CTRL_A, CTRL_C, CTRL_E, CTRL_D = "\x01", "\x03", "\x05", "\x04"

BLOCKAGE = " Enter blockage: 0 stop, 1 No condition, 2 Minimum blockage "
LAST_VARY_LINE = "       4 Feed half subtended angle "
ANGLE = " Enter feed half subtended angle or - f/D(effective) "
RANGE = " Enter diameter  start,stop,step "

# The same answers as a script; the input ends at the blockage prompt.
SCRIPT = "1\n1\n-1\n1\n1\n3\n20\n10,12,1\nyes\n10\n1\n1\n1\n20,10\n10,12,1\n0\n0\n"


def spawn(directory, args=(), state_home=True):
    # The answers of earlier runs are kept under XDG_STATE_HOME: each test
    # has its own, in its directory.  Without it, under HOME, here the
    # directory itself.
    env = dict(os.environ, TERM="xterm", XDG_STATE_HOME=os.path.join(directory, "state"))
    if not state_home:
        del env["XDG_STATE_HOME"]
        env["HOME"] = directory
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
            # Up offers only earlier answers of several numbers, newest
            # first: 20,10 / 10,12,1 (not the menu choices, the single
            # values or the yes/no between them).
            child.expect_exact(" Enter frequency (GHz) start,stop,step ")
            child.send(UP * 2)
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

    def test_history_under_home_without_xdg_state_home(self):
        # The answers are kept under HOME, each with its kind: in the next
        # run Up at a menu offers the menu answers, Up at the type the
        # numbers typed before, not the case number typed just now.
        with tempfile.TemporaryDirectory() as directory:
            child = spawn(directory, state_home=False)
            answer(child, BLOCKAGE, "2")
            answer(child, " Enter case ", "3")
            answer(child, " Enter type: -1 Cassegrain, 1 Gregorian ", "-1")
            answer(child, " Enter feed diameter ", CTRL_D)
            child.expect(pexpect.EOF)
            child.close()
            history = os.path.join(directory, ".local", "state", "vantorel", "history")
            self.assertTrue(os.path.isfile(history))
            child = spawn(directory, state_home=False)
            child.expect_exact(BLOCKAGE)
            child.send(UP + UP + "\r")  # 3, then 2
            child.expect_exact("  t Sub.  Subt.")  # the minimum-blockage cases
            answer(child, " Enter case ", "3")
            answer(child, " Enter type: -1 Cassegrain, 1 Gregorian ", UP)
            answer(child, " Enter feed diameter ", CTRL_D)
            child.expect(pexpect.EOF)
            child.close()
            self.assertEqual(child.exitstatus, 0)
            self.assertNotIn("expected", child.before)

    def test_every_menu_and_the_yes_no_question_ask_again(self):
        # The phase centre choice, the input type and the yes/no question take
        # only what they offer; text after a value is named; the table's fixed
        # values are shown above its headings as the file gets them; the
        # results of the run before are kept in vantorel.out~, which is said.
        with tempfile.TemporaryDirectory() as directory:
            with open(os.path.join(directory, "vantorel.out"), "w", encoding="utf-8") as f:
                f.write("five analyses\n")
            child = spawn(directory)
            answer(child, BLOCKAGE, "2")
            answer(child, " Enter case ", "1")
            answer(child, " Enter type: -1 Cassegrain, 1 Gregorian ", "-1")
            answer(child, " Enter feed diameter ", "3,05")
            answer(child, 'vantorel: warning: "05" after the feed diameter 3 was ignored\r\n'
                   " Enter 1 to include phase center inside feed ", "2")
            answer(child, 'vantorel: expected 0 or 1, found "2"\r\n'
                   " Enter 1 to include phase center inside feed ", "1")
            answer(child, " Enter distance into feed from aperture ", "0.5")
            answer(child, "       3 Main vertex to feed ", "1")
            answer(child, " Enter main focal length ", "40")
            answer(child, " Enter distance from main vertex to feed ", "10")
            answer(child, RANGE, "100,100,1")
            child.expect_exact(" Feed reflection coefficient? ")
            first_table_screen = child.before.replace("\r\n", "\n")
            child.send("ok\r")
            answer(child, 'vantorel: expected yes or no, found "ok"\r\n Feed reflection coefficient? ', "n")
            answer(child, "       3 Main vertex to feed ", "0")
            answer(child, BLOCKAGE, "1")
            answer(child, " Enter case ", "1")
            answer(child, " Enter type: -1 Cassegrain, 1 Gregorian ", "-1")
            answer(child, LAST_VARY_LINE, "4")
            answer(child, " Enter main reflector diameter ", "10")
            answer(child, " Enter distance from main vertex to feed ", "1")
            answer(child, " Enter distance from feed to subreflector vertex ", "3")
            answer(child, " Enter input type: 1 angle, 2 Effective f/D ", "3")
            answer(child, 'vantorel: expected 1 or 2, found "3"\r\n'
                   " Enter input type: 1 angle, 2 Effective f/D ", "1")
            answer(child, " Enter half subtended angle  start,stop,step ", "20,20,1")
            answer(child, " Feed reflection coefficient? ", "no")
            answer(child, LAST_VARY_LINE, "0")
            child.expect_exact(BLOCKAGE)
            child.send(CTRL_D)
            child.expect(pexpect.EOF)
            child.close()
            self.assertEqual(child.exitstatus, 0)
            self.assertIn("vantorel: previous results kept in vantorel.out~\n", first_table_screen)
            self.assertEqual(first_table_screen.count("previous results kept"), 1)
            self.assertNotIn("previous results kept", child.before)
            with open(os.path.join(directory, "vantorel.out~"), encoding="utf-8") as f:
                self.assertEqual(f.read(), "five analyses\n")
            with open(os.path.join(directory, "vantorel.out"), encoding="utf-8") as f:
                tables = f.read()
            # The first table's header: a blank line, the type, the feed
            # diameter and the phase centre, up to the blank line before the
            # headings; all of it on the screen as well.
            header = tables[:tables.index("\n\n", 1) + 2]
            self.assertTrue(header.startswith("\n Cassegrain geometry\n Feed diameter:"), header)
            self.assertIn("    0.5000\n", header)
            self.assertEqual(header.count("\n"), 7, header)
            self.assertIn(header, first_table_screen)
            # The second table: feed angles in degrees, with their headings,
            # the typical design's row at 20 degrees.
            self.assertIn("\n  Subtend.  Focal   Subreflector", tables)
            self.assertTrue(tables.endswith("\n  20.0000   5.0735      2.3173     0.9632    2.0368   4.1833\n"), tables)

    def start_long_sweep(self, directory):
        # The typical design in metres, swept from 10 GHz in steps of
        # 10 MHz to 100 GHz: 9001 rows, minutes of work.  On the way, answers
        # outside the analysis's menus are asked again.
        child = spawn(directory)
        for prompt, text in [(BLOCKAGE, "1"), (" Enter case ", "1"),
                             (" Enter type: -1 Cassegrain, 1 Gregorian ", "-1"), (LAST_VARY_LINE, "1"),
                             (" Enter distance from main vertex to feed ", "1"),
                             (" Enter distance from feed to subreflector vertex ", "3"), (ANGLE, "20"),
                             (RANGE, "10,10,1"), (" Feed reflection coefficient? ", "yes"),
                             (" Enter main reflector diameter ", "10"),
                             # The analysis's menus ask again too.
                             (" Enter units: 1 in, 2 cm, 3 ft, 4 m, 5 wavelengths ", "6"),
                             ('vantorel: expected 1 to 5, found "6"\r\n'
                              " Enter units: 1 in, 2 cm, 3 ft, 4 m, 5 wavelengths ", "4"),
                             ("       3 vary feed edge taper ", "4"),
                             ('vantorel: expected 0, 1, 2 or 3, found "4"\r\n       3 vary feed edge taper ', "1"),
                             ("       2 feed edge taper ", "3"),
                             ('vantorel: expected 1 or 2, found "3"\r\n       2 feed edge taper ', "1"),
                             (" Enter beamwidth, beamwidth level ", "20,10"),
                             (" Enter frequency (GHz) start,stop,step ", "10,100,0.01")]:
            answer(child, prompt, text)
        child.expect_exact("   10.0000 ")
        return child

    def test_ctrl_c_ends_a_sweep_and_keeps_the_dialogue(self):
        with tempfile.TemporaryDirectory() as directory:
            child = self.start_long_sweep(directory)
            child.send(CTRL_C)
            # The row in hand is finished, then the sweep menu comes back.
            child.expect_exact(" Enter 0 return\r\n")
            # The terminal echoes the Ctrl-C as "^C" among the rows.
            screen_rows = re.findall(r"^ +\d+\.\d{4} .*$", child.before.replace("^C", ""), re.M)
            answer(child, "       3 vary feed edge taper ", "0")
            answer(child, LAST_VARY_LINE, "0")
            child.expect_exact(BLOCKAGE)
            child.send(CTRL_D)
            child.expect(pexpect.EOF)
            child.close()
            self.assertEqual(child.exitstatus, 0)
            with open(os.path.join(directory, "vantorel.out"), encoding="utf-8") as f:
                lines = f.read().splitlines()
            # Every row of the sweep, 10.00 GHz on in steps of 0.01, ends the
            # file: none after the interruption, no line added.
            at = lines.index(" Frequency  PO Rtn Ls GO Rtn Ls  Gain dB") + 2
            rows = lines[at:]
            self.assertGreaterEqual(len(rows), 1)
            self.assertLess(len(rows), 9001)
            self.assertEqual([r.split()[0] for r in rows], ["%.4f" % (10 + 0.01 * k) for k in range(len(rows))])
            self.assertEqual(len(screen_rows) + 1, len(rows))  # the first row was matched before

    def test_a_second_ctrl_c_ends_the_run(self):
        with tempfile.TemporaryDirectory() as directory:
            child = self.start_long_sweep(directory)
            child.send(CTRL_C)
            child.send(CTRL_C)
            child.expect(pexpect.EOF)
            child.close()
            self.assertEqual(child.signalstatus, signal.SIGINT)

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
