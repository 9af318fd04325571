#!/usr/bin/env python3
"""Runs a messaging test program over a loopback message store it feeds.

  store_driver.py P.steps P.store SMS_TOOL COMMAND...

COMMAND (run_program.cmake) runs the program in a home this driver makes
(VYLO_TEST_HOME). P.steps is a table: each line a step name and the
arguments of one `SMS_TOOL inject`. The lines of step "start" are injected
before the program starts; the program asks for any other step by sending
its name as a text to the number 0000, and that step's lines are injected
then, in order. After the run, the records the program sent (but those to
0000, and to 0001, which programs use for filler) and the records left in
"in/" must equal the lines of P.store.
"""
import importlib.util
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

CONTROL = "0000"
FILLER = "0001"


def load_tool(path):
    spec = importlib.util.spec_from_file_location("sms_tool", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def read_steps(path):
    steps = {}
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, _, arguments = line.partition(" ")
            steps.setdefault(name, []).append(shlex.split(arguments))
    return steps


def records(directory):
    if not os.path.isdir(directory):
        return []
    return sorted(n for n in os.listdir(directory) if n.endswith(".sms") and not n.startswith("."))


def run_step(tool_path, home, lines):
    for arguments in lines:
        subprocess.run([sys.executable, tool_path, "--home", home, "inject"] + arguments, check=True,
                       stdout=subprocess.DEVNULL)


def step_name(tool, fields):
    data = bytes.fromhex(fields.get("data", ""))
    return tool.gsm_text(data) if fields.get("coding") == "0" else data.decode("utf-16-be", "replace")


def store_lines(tool, home):
    lines = []
    out = os.path.join(home, "sms", "out")
    for name in records(out):
        fields = tool.read_record(os.path.join(out, name))
        if fields.get("number") in (CONTROL, FILLER):
            continue
        lines.append("out number=%s coding=%s service=%s header=%s units=%d | %s" % (
            fields.get("number", ""), fields.get("coding", ""), fields.get("service", ""),
            fields.get("header", ""), len(fields.get("data", "")) // 2, tool.describe(fields)))
    inbox = os.path.join(home, "sms", "in")
    for name in records(inbox):
        fields = tool.read_record(os.path.join(inbox, name))
        lines.append("left number=%s header=%s | %s" % (fields.get("number", ""), fields.get("header", ""),
                                                       tool.describe(fields)))
    return lines


def main():
    steps_path, expected_path, tool_path = sys.argv[1:4]
    command = sys.argv[4:]
    tool = load_tool(tool_path)
    steps = read_steps(steps_path)
    home = tempfile.mkdtemp(prefix="vylo-sms-")
    try:
        run_step(tool_path, home, steps.get("start", []))
        environment = dict(os.environ, VYLO_TEST_HOME=home)
        program = subprocess.Popen(command, env=environment)
        seen = set()
        out = os.path.join(home, "sms", "out")
        while True:
            ended = program.poll() is not None
            for name in records(out):
                if name in seen:
                    continue
                seen.add(name)
                fields = tool.read_record(os.path.join(out, name))
                if fields.get("number") == CONTROL:
                    requested = step_name(tool, fields)
                    if requested not in steps:
                        print("store_driver: no step %r" % requested)
                    run_step(tool_path, home, steps.get(requested, []))
            if ended:
                break
            time.sleep(0.05)
        got = store_lines(tool, home)
        with open(expected_path) as f:
            expected = [line.rstrip("\n") for line in f if line.strip()]
        if got != expected:
            print("store_driver: the store differs from %s\n--- expected\n%s\n--- got\n%s" % (
                expected_path, "\n".join(expected), "\n".join(got)))
            return 1
        return program.returncode
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
