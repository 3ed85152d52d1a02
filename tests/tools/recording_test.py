#!/usr/bin/env python3
"""Records printers with printer-status --record, replays each recording with the simulated
printer, and holds the tool's outputs on the replay to those at the printer; checks what
--redact replaces and that a failed recording leaves no file.

Usage: recording_test.py TOOL SIMULATOR_DIR SOURCE_ROOT
"""
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest

TOOL = SIMULATOR_DIR = ROOT = None
FORMS = [[], ["--json"], ["--prometheus"], ["--json", "--settings"], ["--settings"]]


def status_reply(word2, word0=0x6000):
    words = [0] * 20
    words[0], words[2], words[14], words[15], words[16], words[17], words[18], words[19] = (
        word0, word2, 35, 3000 << 16, 1000 | 120 << 16, 12873, 11420, 200)
    return " ".join("%02X" % b for b in struct.pack("<20I", *[w & 0xFFFFFFFF for w in words]))


def golden(name):
    with open(os.path.join(ROOT, "tests", "tools", "golden", "scenarios", name + ".txt"), encoding="utf-8") as f:
        return f.read()


def printers():
    with open(os.path.join(ROOT, "bench", "largest-printer.txt"), encoding="utf-8") as f:
        largest = f.read()
    return {
        "builtin": "",
        # Known bits 1 and 15, and bits 14 and 30, which have no message.
        "faults": golden("faults") + "status.word 2 = 0x4000C002\n",
        "bad_chip": golden("bad-chip"),
        "long_lengths": golden("long-lengths"),
        "short_replies": golden("short-replies"),
        "largest": largest,
        # Paper out at start-up; by the refresh the front cover is open and the feed is empty.
        "changing": "reply 17 00 04 = %s\nreply 17 00 04 @2 = %s\n" % (status_reply(0x8), status_reply(0x10000, 0x4000)),
    }


def run(folder, *args, scenario=None, library=True):
    """Runs the tool in `folder` with the scenario file named; returns (code, stdout, stderr)."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("PRINTER_SIM_")}
    env["LD_LIBRARY_PATH"] = SIMULATOR_DIR if library else ""
    env["PRINTER_SIM_TRACE"] = os.path.join(folder, "trace.txt")
    if scenario is not None:
        env["PRINTER_SIM_SCENARIO"] = scenario
    done = subprocess.run([TOOL, *args], cwd=folder, env=env, capture_output=True, timeout=120)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def body(recording):
    """The recording without its header, which holds the time."""
    return "\n".join(l for l in recording.splitlines() if not l.startswith("#"))


def answers(recording, frame):
    """Every `reply <frame> [@n]` line's bytes."""
    return [bytes.fromhex(m.group(2)) for m in re.finditer(r"^reply %s( @\d+)? =(.*)$" % frame, recording, re.M)]


class RecordingTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.dir = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, text):
        with open(self.path(name), "w", encoding="utf-8") as f:
            f.write(text)
        return self.path(name)

    def read(self, name):
        with open(self.path(name), encoding="utf-8") as f:
            return f.read()

    def record(self, name, scenario, *extra):
        code, out, err = run(self.dir, "--record", self.path(name), *extra, scenario=scenario)
        self.assertEqual(code, 0, err)
        self.assertIn(name, out)
        return self.read(name)

    def test_replay_shows_what_the_printer_showed(self):
        for name, text in printers().items():
            with self.subTest(name):
                live = self.write(name + ".txt", text)
                recording = self.record(name + "-recording.txt", live)
                replay = self.path(name + "-recording.txt")
                for form in FORMS:
                    self.assertEqual(run(self.dir, *form, scenario=replay), run(self.dir, *form, scenario=live),
                                     "%s %s" % (name, form))
                # Recording the replay gives the same answers, in the same order: the second
                # status answer included.
                again = self.record(name + "-again.txt", replay)
                self.assertEqual(body(again), body(recording))

    def test_a_status_that_changes_keeps_its_answers_in_order(self):
        live = self.write("changing.txt", printers()["changing"])
        recording = self.record("recording.txt", live)
        self.assertEqual(answers(recording, "17 00 04"), [bytes.fromhex(status_reply(0x8)),
                                                          bytes.fromhex(status_reply(0x10000, 0x4000))])
        self.assertIn("reply 17 00 04 @2 =", recording)
        # Only queries and the parameter-read start reached the printer.
        with open(self.path("trace.txt"), encoding="utf-8") as f:
            commands = sorted({l for l in f.read().splitlines() if l.startswith(("UsbPrinterSetCmd", "PrinterWriteUsb"))})
        self.assertEqual(commands, ["UsbPrinterSetCmd 18 00 03 03 04 05 06 07 -> 1"])

    def test_the_header_says_what_the_file_is(self):
        recording = self.record("plain.txt", None)
        _, version, _ = run(self.dir, "--version")
        header = [l for l in recording.splitlines() if l.startswith("#")]
        text = "\n".join(header)
        self.assertIn("printer-status " + version.split()[1], text)
        self.assertRegex(text, r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ")
        self.assertIn("firmware: V1.08 b35", text)
        self.assertIn("check value 0x0000342F (passes)", text)
        self.assertIn("settings rows: 12 (the printer reports 12); parameters: 12 described, 12 values", text)
        self.assertIn("holds the printer's identification", text)
        redacted = self.record("redacted.txt", None, "--redact")
        self.assertIn("redacted: the four identification words", redacted)
        self.assertNotIn("holds the printer's identification", redacted)

    def test_redaction_changes_every_identifying_byte_and_no_check(self):
        cases = {
            "builtin": "",
            "bad_chip": golden("bad-chip"),
            # A toner reply cut short inside record 1, which then has no check value of its own.
            "short_record": "reply 17 00 07 = 56 54 32 31 30 19 05 27 00 01\n",
            "identification_like_stand_ins": "id = 0x11111111 0x22222222 0x33333333 0x44444444\n",
        }
        for name, text in cases.items():
            with self.subTest(name):
                live = self.write(name + ".txt", text)
                plain = self.record(name + "-plain.txt", live)
                redacted = self.record(name + "-redacted.txt", live, "--redact")
                for frame, identifying in (("17 00 08", slice(0, 16)), ("17 00 07", slice(0, 30))):
                    for before, after in zip(answers(plain, frame), answers(redacted, frame)):
                        self.assertEqual(len(before), len(after))
                        for i, (b, a) in enumerate(zip(before[identifying], after[identifying])):
                            self.assertNotEqual(b, a, "%s byte %d unchanged" % (frame, i))
                        # Records 2 and 3 are what the toner report shows: untouched.
                        self.assertEqual(before[32:], after[32:])
                replay = self.path(name + "-redacted.txt")
                code, out, _ = run(self.dir, "--json", scenario=replay)
                live_code, live_out, _ = run(self.dir, "--json", scenario=live)
                self.assertEqual(code, live_code)
                data, live_data = json.loads(out), json.loads(live_out)
                self.assertEqual([c["passed"] for c in data["toner"]["chipChecks"]],
                                 [c["passed"] for c in live_data["toner"]["chipChecks"]])
                self.assertNotEqual(data["printerId"], live_data["printerId"])
                self.assertEqual(data["toner"]["report"], live_data["toner"]["report"])
                # On the status page only the identification line changes.
                _, text_out, _ = run(self.dir, scenario=replay)
                _, live_text, _ = run(self.dir, scenario=live)
                changed = [(a, b) for a, b in zip(text_out.splitlines(), live_text.splitlines()) if a != b]
                self.assertEqual([a[:3] for a, _ in changed], ["ID:"])
                self.assertEqual(len(text_out.splitlines()), len(live_text.splitlines()))
                # A failing record fails in the same way: the same difference of the two values.
                for new, old in zip(data["toner"]["chipChecks"], live_data["toner"]["chipChecks"]):
                    if new["record"] == 1 and len(answers(plain, "17 00 07")[0]) >= 32:
                        self.assertEqual(new["computed"] ^ new["stored"], old["computed"] ^ old["stored"])

    def test_no_answer_or_no_file_is_exit_3_and_leaves_no_file(self):
        unplugged = self.write("unplugged.txt", "open = 0\n")
        no_description = self.write("no-description.txt", "reply 17 00 03 =\n")
        cases = [
            ("unplugged", dict(scenario=unplugged), self.path("out.txt")),
            ("no description", dict(scenario=no_description), self.path("out.txt")),
            ("no library", dict(library=False), self.path("out.txt")),
            ("no such folder", {}, self.path("missing/out.txt")),
            ("a folder", {}, self.dir),
        ]
        for name, how, target in cases:
            with self.subTest(name):
                before = sorted(set(os.listdir(self.dir)) - {"trace.txt"})
                code, out, err = run(self.dir, "--record", target, **how)
                self.assertEqual(code, 3)
                self.assertIn("printer-status: ", err)
                self.assertEqual(out, "")
                self.assertEqual(sorted(set(os.listdir(self.dir)) - {"trace.txt"}), before)
        # A recording already there stays whole when a new one fails.
        self.write("kept.txt", "# an earlier recording\n")
        self.assertEqual(run(self.dir, "--record", self.path("kept.txt"), scenario=unplugged)[0], 3)
        self.assertEqual(self.read("kept.txt"), "# an earlier recording\n")
        # An unwritable folder.
        if os.geteuid() != 0:
            os.makedirs(self.path("locked"))
            os.chmod(self.path("locked"), 0o500)
            self.assertEqual(run(self.dir, "--record", self.path("locked/out.txt"))[0], 3)
            self.assertEqual(os.listdir(self.path("locked")), [])

    def test_command_line(self):
        code, out, _ = run(self.dir, "--version")
        self.assertEqual(code, 0)
        self.assertRegex(out, r"^printer-status \d+\.\d+\.\d+(\.\d+)?\n$")
        code, out, _ = run(self.dir, "--help")
        for option in ("--record FILE", "--redact", "--version"):
            self.assertIn(option, out)
        for args in (["--record"], ["--redact"], ["--record", "x.txt", "--json"], ["--record=", "--redact"],
                     ["--record", "x.txt", "--settings"]):
            with self.subTest(args):
                code, _, err = run(self.dir, *args)
                self.assertEqual(code, 3)
                self.assertIn("printer-status: ", err)
                self.assertFalse(os.path.exists(self.path("x.txt")))
        code, _, _ = run(self.dir, "--record=eq.txt")
        self.assertEqual(code, 0)
        self.assertTrue(os.path.exists(self.path("eq.txt")))


if __name__ == "__main__":
    TOOL, SIMULATOR_DIR, ROOT = sys.argv[1], sys.argv[2], sys.argv[3]
    unittest.main(argv=sys.argv[:1], verbosity=2)
