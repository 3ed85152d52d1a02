#!/usr/bin/env python3
"""Runs the printer-status tool against the simulated printer as a script or a monitoring
system would, and checks what it prints and the exit code it ends with.

Usage: printer_status_test.py TOOL SIMULATOR_DIR
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

TOOL = SIMULATOR_DIR = None

MISSING_LIBRARY = "找不到VarneskDotPrinterUSBPort21.dll文件!"
LIFE_WARNING = "硒鼓寿命将到!\n请更换原厂硒鼓!"
PROM_LINE = re.compile(r'^([a-z_]+)(\{((?:[a-z]+="[^"]*",?)+)\})? (-?\d+)$')
PROM_LABEL = re.compile(r'([a-z]+)="([^"]*)"')


def run(*args, scenario=None, library=True):
    env = dict(os.environ)
    env.pop("PRINTER_SIM_STATE", None)
    env["LD_LIBRARY_PATH"] = SIMULATOR_DIR if library else ""
    with tempfile.TemporaryDirectory() as folder:
        env["PRINTER_SIM_TRACE"] = os.path.join(folder, "trace.txt")
        if scenario is not None:
            path = os.path.join(folder, "scenario.txt")
            with open(path, "w", encoding="utf-8") as f:
                f.write(scenario)
            env["PRINTER_SIM_SCENARIO"] = path
        else:
            env.pop("PRINTER_SIM_SCENARIO", None)
        # The tool must leave the folder it runs in as it found it: no dat.bin.
        done = subprocess.run([TOOL, *args], cwd=folder, env=env, capture_output=True, timeout=60)
        leftovers = sorted(set(os.listdir(folder)) - {"trace.txt", "scenario.txt"})
        trace = open(env["PRINTER_SIM_TRACE"], encoding="utf-8").read().splitlines() \
            if os.path.exists(env["PRINTER_SIM_TRACE"]) else []
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8"), leftovers, trace


def prometheus(text):
    """Parses the exposition text line by line into {(name, label value): value}."""
    samples, declared = {}, set()
    for line in text.splitlines():
        if line.startswith("# HELP ") or line.startswith("# TYPE "):
            declared.add(line.split()[2])
            continue
        match = PROM_LINE.match(line)
        assert match, "not a sample line: %r" % line
        name, _, labels, value = match.groups()
        assert name in declared, "sample before its HELP and TYPE: %r" % line
        # One label: keyed by its value; more: by the tuple of their values.
        values = tuple(v for _, v in PROM_LABEL.findall(labels or ""))
        key = (name, values[0] if len(values) == 1 else values or None)
        assert key not in samples, "duplicate sample: %r" % line
        samples[key] = int(value)
    return samples


# Each printer once: the scenario, the exit code, and checks on the JSON object.
CASES = {
    "builtin": ("", 0),
    "fault": ("status.word 2 = 0x8002\nstatus.word 10 = 1\nstatus.word 11 = 2\nstatus.word 12 = 3\nstatus.word 13 = 4\n", 2),
    # Bits 14 and 30 have no message; bit 3 has one.
    "unknown_fault": ("status.word 2 = 0x40004008\n", 2),
    "worn": ("toner.yield = 3000\ntoner.printed_a4 = 2990\ntoner.printed_a5 = 20\n", 1),
    # Records 2 and 3 all zero pass their check; record 1 keeps a zero check value that is wrong.
    "bad_chip": ("toner.raw = 1\ntoner.record 1 = 56 54 32 31 30\ntoner.record 2 = 00\ntoner.record 3 = 00\n", 1),
    "unplugged": ("open = 0\n", 3),
}


class PrinterStatusTest(unittest.TestCase):
    def test_exit_codes_and_json_agree_with_each_printer(self):
        for name, (scenario, code) in CASES.items():
            with self.subTest(name):
                rc, out, err, leftovers, trace = run("--json", scenario=scenario)
                self.assertEqual(rc, code, err)
                self.assertEqual(leftovers, [])
                data = json.loads(out)
                self.assertEqual(data["reachable"], code != 3)
                # Only queries and no command that changes the printer.
                self.assertFalse([l for l in trace if l.startswith(("UsbPrinterSetCmd", "PrinterWriteUsb"))])

    def test_builtin_printer_field_by_field(self):
        rc, out, _, _, _ = run("--json")
        data = json.loads(out)
        self.assertEqual(rc, 0)
        self.assertEqual(len(data["statusWords"]), 20)
        self.assertEqual(data["statusWordCount"], 20)
        self.assertEqual(data["faultBits"], 0)
        self.assertEqual(data["faults"], [])
        self.assertEqual(data["printerId"], [1, 171, 0, 18])
        self.assertEqual(data["firmwareCaption"], "打印机固件版本:V1.08 b35")
        words = data["statusWords"]
        self.assertEqual((data["totalPages"], data["genuinePages"]), (words[17], words[18]))
        toner = data["toner"]
        self.assertEqual(toner["yield"], (words[15] >> 16) & 0xFFFF)
        self.assertEqual(toner["printedA4"], words[16] & 0xFFFF)
        self.assertEqual(toner["used"], toner["printedA4"] + toner["printedA5"] // 2)
        self.assertEqual(toner["remaining"], toner["yield"] - toner["used"])
        self.assertFalse(toner["nearEnd"])
        self.assertEqual([c["passed"] for c in toner["chipChecks"]], [True, True, True])
        self.assertEqual([s["key"] for s in data["sensors"]], ["cartridge", "feed", "exit1", "exit2"])
        for sensor in data["sensors"]:
            self.assertEqual(sensor["set"], bool(words[0] >> sensor["bit"] & 1))

    def test_fault_bits_decode_in_report_order(self):
        _, out, _, _, _ = run("--json", scenario=CASES["fault"][0])
        faults = json.loads(out)["faults"]
        self.assertEqual([f["bit"] for f in faults], [1, 15])
        self.assertTrue(faults[0]["message"].endswith("1,2,3,4"))

    def test_fault_bits_without_a_message_are_flagged_in_json_only(self):
        _, out, _, _, _ = run("--json", scenario=CASES["unknown_fault"][0])
        self.assertEqual([(f["bit"], f["known"], f["message"]) for f in json.loads(out)["faults"]],
                         [(3, True, "装纸器缺纸"), (14, False, None), (30, False, None)])
        _, text, _, _, _ = run(scenario=CASES["unknown_fault"][0])
        self.assertIn("status:0x40004008\n装纸器缺纸\nID:", text)

    def test_worn_cartridge_and_bad_chip_warn(self):
        _, out, _, _, _ = run(scenario=CASES["worn"][0])
        self.assertIn(LIFE_WARNING, out)
        _, out, err, _, _ = run("--json", scenario=CASES["bad_chip"][0])
        checks = json.loads(out)["toner"]["chipChecks"]
        self.assertEqual([c["passed"] for c in checks], [False, True, True])
        self.assertIn("@@@z:1 crc0:", err)

    def test_text_shows_the_status_page(self):
        rc, out, _, _, _ = run()
        self.assertEqual(rc, 0)
        lines = out.splitlines()
        self.assertEqual(lines[0], "打印机固件版本:V1.08 b35")
        self.assertIn("ID:0x00000001, 0x000000ab, 0x00000000,0x00000012", lines)
        self.assertIn("硒鼓A 打印量:3000页A4", lines)
        self.assertTrue(any(l.startswith("出纸2: ") for l in lines))
        self.assertNotIn("\r", out)

    def test_prometheus_matches_the_json(self):
        for name, (scenario, code) in CASES.items():
            with self.subTest(name):
                _, text, _, _, _ = run("--prometheus", scenario=scenario)
                _, out, _, _, _ = run("--json", scenario=scenario)
                samples, data = prometheus(text), json.loads(out)
                self.assertEqual(samples[("printer_up", None)], 0 if code == 3 else 1)
                if code == 3:
                    self.assertEqual(len(samples), 1)
                    continue
                self.assertEqual([samples[("printer_status_word", str(i))] for i in range(20)], data["statusWords"])
                self.assertEqual(samples[("printer_fault_bits", None)], data["faultBits"])
                for f in data["faults"]:
                    key = str(f["bit"]) if f["known"] else (str(f["bit"]), "false")
                    self.assertEqual(samples[("printer_fault", key)], 1)
                # Every bit of the word has its sample, the bits without a message labelled so.
                unknown = [k[1][0] for k in samples if k[0] == "printer_fault" and isinstance(k[1], tuple)]
                self.assertEqual(sorted(map(int, unknown)), [14] + list(range(17, 32)))
                self.assertEqual(samples[("printer_toner_remaining_pages", None)], data["toner"]["remaining"])
                self.assertEqual(samples[("printer_toner_near_end", None)], int(data["toner"]["nearEnd"]))
                for c in data["toner"]["chipChecks"]:
                    self.assertEqual(samples[("printer_toner_chip_check_ok", str(c["record"]))], int(c["passed"]))

    def test_missing_library_is_reported_on_stderr(self):
        rc, out, err, _, _ = run("--json", library=False)
        self.assertEqual(rc, 3)
        self.assertIn(MISSING_LIBRARY, err)
        self.assertFalse(json.loads(out)["reachable"])
        self.assertEqual(json.loads(out)["error"], "the port library VarneskDotPrinterUSBPort21 could not be loaded")

    def test_settings_rows_come_with_their_choices(self):
        rc, out, _, _, trace = run("--json", "--settings")
        self.assertEqual(rc, 0)
        rows = json.loads(out)["settings"]
        self.assertEqual(len(rows), 12)
        self.assertEqual(rows[0]["name"], "打印浓度")
        for row in rows:
            values = [c["value"] for c in row["choices"]]
            self.assertEqual(values, list(range(values[0], values[0] + len(values))))
            self.assertIn(row["value"], values)
        # Reading the rows starts with the one command it needs, and writes nothing.
        commands = [l for l in trace if l.startswith(("UsbPrinterSetCmd", "PrinterWriteUsb"))]
        self.assertEqual(commands, ["UsbPrinterSetCmd 18 00 03 03 04 05 06 07 -> 1"])
        _, text, _, _, _ = run("--prometheus", "--settings")
        samples = prometheus(text)
        for row in rows:
            self.assertEqual(samples[("printer_setting_value", str(row["parameter"]))], row["value"])

    def test_command_line(self):
        rc, out, _, _, _ = run("--help")
        self.assertEqual(rc, 0)
        for option in ("--json", "--prometheus", "--settings", "--version"):
            self.assertIn(option, out)
        self.assertTrue(all(len(line) <= 80 for line in out.splitlines()))
        rc, out, _, _, trace = run("--version")
        self.assertEqual(rc, 0)
        self.assertRegex(out, r"^printer-status \d+\.\d+\.\d+(\.\d+)?\n$")
        self.assertEqual(trace, [])
        for args in (["--bogus"], ["--json", "--prometheus"]):
            rc, out, err, _, trace = run(*args)
            self.assertEqual(rc, 3)
            self.assertIn("printer-status:", err)
            self.assertEqual(trace, [])


if __name__ == "__main__":
    TOOL, SIMULATOR_DIR = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
