#!/usr/bin/env python3
"""Holds printer-status to the outputs it gave before: for every scenario under golden/scenarios
and every output form (text, --json, --prometheus, each with and without --settings), standard
output, standard error and the exit code must equal the recorded ones byte for byte. So do the
runs without a port library and with one that lacks an entry point.

Usage: golden_outputs_test.py TOOL SIMULATOR_DIR [--update]

--update records the outputs afresh; do that only for a change of output that is meant, and
read the diff of golden/expected before committing it.
"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCENARIOS = os.path.join(HERE, "golden", "scenarios")
EXPECTED = os.path.join(HERE, "golden", "expected")
FORMS = {
    "text": [],
    "json": ["--json"],
    "prometheus": ["--prometheus"],
    "text-settings": ["--settings"],
    "json-settings": ["--json", "--settings"],
    "prometheus-settings": ["--prometheus", "--settings"],
}


def run(tool, library_dir, args, scenario):
    env = {k: v for k, v in os.environ.items() if not k.startswith("PRINTER_SIM_")}
    env["LD_LIBRARY_PATH"] = library_dir
    if scenario:
        env["PRINTER_SIM_SCENARIO"] = scenario
    with tempfile.TemporaryDirectory() as folder:
        done = subprocess.run([tool, *args], cwd=folder, env=env, capture_output=True, timeout=120)
    return {"exit": done.returncode, "stdout": done.stdout.decode("utf-8"), "stderr": done.stderr.decode("utf-8")}


def cases(simulator_dir):
    """(file name, library folder, scenario path or None)."""
    for name in sorted(os.listdir(SCENARIOS)):
        yield name[:-len(".txt")], simulator_dir, os.path.join(SCENARIOS, name)
    yield "no-library", os.path.join(HERE, "golden"), None
    yield "no-UsbPrinterGetCmd", os.path.join(simulator_dir, "without-UsbPrinterGetCmd"), None


def main():
    tool, simulator_dir = sys.argv[1], sys.argv[2]
    update = "--update" in sys.argv[3:]
    failures = passed = 0
    for name, library_dir, scenario in cases(simulator_dir):
        outputs = {form: run(tool, library_dir, args, scenario) for form, args in FORMS.items()}
        path = os.path.join(EXPECTED, name + ".json")
        if update:
            os.makedirs(EXPECTED, exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                json.dump(outputs, f, ensure_ascii=False, indent=1)
                f.write("\n")
            continue
        with open(path, encoding="utf-8") as f:
            expected = json.load(f)
        for form in FORMS:
            if outputs[form] == expected.get(form):
                passed += 1
                continue
            failures += 1
            print("FAIL %s %s" % (name, form))
            for part in ("exit", "stdout", "stderr"):
                if outputs[form][part] != expected.get(form, {}).get(part):
                    print("  %s differs:\n  expected %r\n  got      %r" % (part, expected.get(form, {}).get(part),
                                                                       outputs[form][part]))
    if update:
        print("recorded into %s" % EXPECTED)
        return 0
    print("%d passed, %d failed" % (passed, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
