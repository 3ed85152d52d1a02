#!/usr/bin/env python3
"""Runs printer-status --export and --import against the simulated printer as a person would:
a backup, a copy to another printer, a dry run, and every file or printer it must refuse. Each
run's trace says what reached the printer.

Usage: settings_transfer_test.py TOOL SIMULATOR_DIR
"""
import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest

TOOL = SIMULATOR_DIR = None

READ_START = "UsbPrinterSetCmd 18 00 03 03 04 05 06 07 -> 1"
SAVE = "UsbPrinterSetCmd 18 01 00 08 09 0A 0B 0C -> 1"
OK, REFUSED, BAD_FILE, UNREACHABLE, NOT_CONFIRMED, NOT_WRITTEN, BAD_OPTION = 0, 10, 11, 12, 13, 14, 3
# The built-in printer's values, and a printer set otherwise by hand.
BUILT_IN = [-1, 1, -1, 15, -1, 0, -1, 22, -1, 0, 1, -1]
CHANGED = [6, 0, 3, 15, -1, 0, -1, 22, 2, 0, 1, -1]


class Office:
    """A folder with one printer: its scenario, its saved values and its trace."""

    def __init__(self, folder, scenario=""):
        self.folder = folder
        self.scenario = os.path.join(folder, "scenario.txt")
        self.state = os.path.join(folder, "state.txt")
        self.trace = os.path.join(folder, "trace.txt")
        with open(self.scenario, "w", encoding="utf-8") as f:
            f.write(scenario)

    def path(self, name):
        return os.path.join(self.folder, name)

    def set_values(self, values):
        with open(self.state, "w") as f:
            f.write(" ".join(map(str, values)) + "\n")

    def values(self):
        with open(self.state) as f:
            return [int(v) for v in f.read().split()]

    def run(self, *args):
        """Exit code, standard output, standard error and the trace of this run alone."""
        env = {k: v for k, v in os.environ.items() if not k.startswith("PRINTER_SIM_")}
        env.update(LD_LIBRARY_PATH=SIMULATOR_DIR, PRINTER_SIM_SCENARIO=self.scenario,
                   PRINTER_SIM_STATE=self.state, PRINTER_SIM_TRACE=self.trace)
        if os.path.exists(self.trace):
            os.remove(self.trace)
        done = subprocess.run([TOOL, *args], cwd=self.folder, env=env, capture_output=True, timeout=120)
        trace = read(self.trace).splitlines() if os.path.exists(self.trace) else []
        return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8"), trace

    def shown_settings(self):
        _, out, _, _ = self.run("--json", "--settings")
        return {row["parameter"]: row["value"] for row in json.loads(out)["settings"]}


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def commands(trace):
    return [l for l in trace if l.startswith(("UsbPrinterSetCmd", "PrinterWriteUsb"))]


def block_of(values):
    return "PrinterWriteUsb " + " ".join("%02X" % b for b in struct.pack("<%di" % len(values), *values)) + " -> 1"


class SettingsTransferTest(unittest.TestCase):
    def setUp(self):
        self._folder = tempfile.TemporaryDirectory()
        self.office = Office(self._folder.name)

    def tearDown(self):
        self._folder.cleanup()

    def export(self, name="office.json"):
        rc, out, err, trace = self.office.run("--export", self.office.path(name))
        self.assertEqual(rc, OK, err)
        self.assertEqual(commands(trace), [READ_START])
        return json.loads(read(self.office.path(name)))

    def write_file(self, name, data):
        with open(self.office.path(name), "w", encoding="utf-8") as f:
            f.write(data if isinstance(data, str) else json.dumps(data, ensure_ascii=False, indent=2))
        return self.office.path(name)

    def test_export_change_import_brings_the_exported_values_back(self):
        exported = self.export()
        self.assertEqual(exported["formatVersion"], 1)
        self.assertEqual(exported["parameterCount"], 12)
        self.assertEqual([e["value"] for e in exported["settings"]], BUILT_IN)
        self.assertEqual(exported["settings"][0], {"parameter": 0, "name": "打印浓度", "value": -1, "shown": 4,
                                                   "text": "4", "lower": 1, "upper": 7, "default": 4})
        self.assertRegex(exported["exportedAt"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$")
        before = self.office.shown_settings()

        self.office.set_values(CHANGED)
        self.assertNotEqual(self.office.shown_settings(), before)
        rc, out, err, trace = self.office.run("--import", self.office.path("office.json"))
        self.assertEqual(rc, OK, err)
        self.assertIn("4 of 12 settings differ:", out)
        self.assertIn("  打印浓度 (parameter 0): 6 -> default (4)", out)
        self.assertIn("  分辨率 (parameter 8): 2 1200dpi -> default (1 600dpi)", out)
        self.assertIn("  省墨模式 (parameter 1): applied", out)
        self.assertIn("  休眠时间 (parameter 3): unchanged", out)
        self.assertNotIn("not confirmed", out)
        # One save command, then the whole block in table order, -1 kept as -1.
        self.assertEqual(commands(trace), [READ_START, SAVE, block_of(BUILT_IN)])
        self.assertEqual(self.office.values(), BUILT_IN)
        self.assertEqual(self.office.shown_settings(), before)

        # Once more: nothing differs, nothing is sent.
        rc, out, _, trace = self.office.run("--import", self.office.path("office.json"))
        self.assertEqual(rc, OK)
        self.assertIn("no differences", out)
        self.assertEqual(commands(trace), [READ_START])

    def test_a_dry_run_shows_the_differences_and_sends_nothing(self):
        self.export()
        self.office.set_values(CHANGED)
        rc, out, _, trace = self.office.run("--import", self.office.path("office.json"), "--dry-run")
        self.assertEqual(rc, OK)
        self.assertIn("4 of 12 settings differ:", out)
        self.assertIn("dry run: nothing was sent", out)
        self.assertEqual(commands(trace), [READ_START])
        self.assertEqual(self.office.values(), CHANGED)

    def test_the_backup_holds_the_settings_before_the_import(self):
        self.office.set_values(CHANGED)
        self.export("before.json")
        self.office.set_values(BUILT_IN)
        self.export("office.json")
        self.office.set_values(CHANGED)
        rc, out, err, trace = self.office.run("--import", self.office.path("office.json"),
                                              "--backup", self.office.path("backup.json"))
        self.assertEqual(rc, OK, err)
        self.assertEqual(self.office.values(), BUILT_IN)
        backup = json.loads(read(self.office.path("backup.json")))
        before = json.loads(read(self.office.path("before.json")))
        self.assertEqual(backup["settings"], before["settings"])
        # The backup restores what was there.
        rc, _, err, _ = self.office.run("--import", self.office.path("backup.json"))
        self.assertEqual(rc, OK, err)
        self.assertEqual(self.office.values(), CHANGED)

        # No backup, no import.
        rc, _, err, trace = self.office.run("--import", self.office.path("office.json"),
                                            "--backup", self.office.path("missing/backup.json"))
        self.assertEqual(rc, NOT_WRITTEN)
        self.assertIn("nothing was sent", err)
        self.assertEqual(commands(trace), [READ_START])
        self.assertEqual(self.office.values(), CHANGED)

    def test_files_it_cannot_use_are_refused_and_nothing_is_sent(self):
        good = self.export()
        text = read(self.office.path("office.json"))

        def edited(change):
            data = json.loads(text)
            change(data)
            return data

        cases = {
            "missing file": (None, BAD_FILE, "cannot read"),
            "truncated": (text[:len(text) // 2], BAD_FILE, "not a complete JSON document"),
            "empty": ("", BAD_FILE, "not a complete JSON document"),
            "unknown format version": (edited(lambda d: d.update(formatVersion=2)), BAD_FILE,
                                       "unknown format version 2"),
            "status report": ('{"reachable": true}', BAD_FILE, "not a printer settings file"),
            "value above the upper bound": (edited(lambda d: d["settings"][0].update(value=8)), REFUSED,
                                            "outside this printer's bounds 1..7"),
            "value below the lower bound": (edited(lambda d: d["settings"][3].update(value=0)), REFUSED,
                                            "outside this printer's bounds 1..60"),
            "another model's check value": (edited(lambda d: d.update(descriptionCheckStored=1)), REFUSED,
                                            "another model"),
            "another model's bounds": (edited(lambda d: d["settings"][7].update(upper=40)), REFUSED,
                                       "has bounds 10..40"),
        }
        self.office.set_values(CHANGED)
        for name, (content, code, says) in cases.items():
            with self.subTest(name):
                path = self.office.path("absent.json") if content is None else self.write_file("case.json", content)
                rc, out, err, trace = self.office.run("--import", path)
                self.assertEqual(rc, code, err)
                self.assertIn(says, err)
                if code == REFUSED:
                    self.assertIn("nothing was sent", err)
                self.assertNotIn(SAVE, trace)
                self.assertFalse([l for l in trace if l.startswith("PrinterWriteUsb")])
                if code == BAD_FILE:
                    self.assertEqual(trace, [])  # the printer is not even read
                self.assertEqual(self.office.values(), CHANGED)
        self.assertEqual(good["settings"][0]["value"], -1)

    def test_a_file_from_another_model_or_firmware(self):
        self.export()
        self.office.set_values(CHANGED)
        other_model = Office(os.path.join(self.office.folder), "blob = 01 02 03 04 05 06 07 08\n")
        rc, _, err, trace = other_model.run("--import", self.office.path("office.json"))
        self.assertEqual(rc, REFUSED)
        self.assertIn("the file is from another model: its description check value", err)
        self.assertEqual(commands(trace), [READ_START])

        newer = Office(self.office.folder, "firmware = V1.09\n")
        rc, out, err, trace = newer.run("--import", self.office.path("office.json"))
        self.assertEqual(rc, OK, err)
        self.assertIn("note: the file was exported from firmware V1.08 b35, this printer runs V1.09 b35", out)
        self.assertEqual(commands(trace), [READ_START, SAVE, block_of(BUILT_IN)])

    def test_a_printer_that_ignores_the_write_is_not_confirmed(self):
        self.export()
        self.office.set_values(CHANGED)
        deaf = Office(self.office.folder, "ignore_writes = 1\n")
        rc, out, err, trace = deaf.run("--import", self.office.path("office.json"))
        self.assertEqual(rc, NOT_CONFIRMED)
        self.assertIn("  打印浓度 (parameter 0): not confirmed", out)
        self.assertIn("  休眠时间 (parameter 3): unchanged", out)
        self.assertIn("does not show every value", err)
        self.assertEqual(commands(trace), [READ_START, SAVE, block_of(BUILT_IN)])

    def test_an_unreachable_printer(self):
        self.export()
        unplugged = Office(self.office.folder, "open = 0\n")
        for args in (["--export", self.office.path("new.json")], ["--import", self.office.path("office.json")]):
            with self.subTest(args[0]):
                rc, _, err, trace = unplugged.run(*args)
                self.assertEqual(rc, UNREACHABLE)
                self.assertIn("not reachable", err)
                self.assertEqual(commands(trace), [])
        self.assertFalse(os.path.exists(self.office.path("new.json")))

    def test_an_export_replaces_the_file_whole(self):
        path = self.write_file("office.json", "old")
        self.export()
        self.assertEqual(json.loads(read(path))["parameterCount"], 12)
        self.assertEqual(sorted(os.listdir(self.office.folder)),
                         ["office.json", "scenario.txt", "trace.txt"])
        rc, _, err, _ = self.office.run("--export", self.office.path("no/such/folder.json"))
        self.assertEqual(rc, NOT_WRITTEN)
        self.assertIn("cannot write", err)

    def test_command_line(self):
        rc, out, _, _ = self.office.run("--help")
        self.assertEqual(rc, 0)
        for text in ("--export FILE", "--import FILE [--dry-run] [--backup FILE]", "10  refused", "11  bad file",
                     "12  the printer is not reachable"):
            self.assertIn(text, out)
        for args in (["--export"], ["--export", "--json"], ["--dry-run"], ["--backup", "b.json"], ["--export", "a", "--import", "b"],
                     ["--import", "a", "--json"], ["--export", "a", "--settings"], ["--import", "a", "--backup", "a"]):
            with self.subTest(args):
                rc, _, err, trace = self.office.run(*args)
                self.assertEqual(rc, BAD_OPTION)
                self.assertIn("printer-status:", err)
                self.assertEqual(trace, [])


if __name__ == "__main__":
    TOOL, SIMULATOR_DIR = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
