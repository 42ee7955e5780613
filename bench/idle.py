#!/usr/bin/python3
"""Prints the processor time the real program uses while it sits idle: in its main window, and
in the answer dialog waiting for a pupil's answer, each over 30 s, under Xvfb, with its sound
device on a private PulseAudio and the mixing periods of its own alsoft.conf.
    dbus-run-session -- /usr/bin/python3 bench/idle.py build/run [SECONDS]"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

RUNDIR = os.path.abspath(sys.argv[1])
SECONDS = float(sys.argv[2]) if len(sys.argv) > 2 else 30.0
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
sys.argv = [sys.argv[0], RUNDIR, "idle"]
import e2e  # noqa: E402  (reads its run folder from the command line)

TICKS = os.sysconf("SC_CLK_TCK")


def processor_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def load_over(pid, seconds):
    before, started = processor_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (processor_seconds(pid) - before) / (time.monotonic() - started) * 100


def private_pulseaudio(folder):
    """A sound server whose only output is a null sink, reached through XDG_RUNTIME_DIR."""
    run = os.path.join(folder, "run")
    os.makedirs(run, mode=0o700)
    env = dict(os.environ, XDG_RUNTIME_DIR=run, HOME=folder)
    subprocess.run(["pulseaudio", "-n", "--daemonize=yes", "--exit-idle-time=-1",
                    "-L", "module-native-protocol-unix",
                    "-L", "module-null-sink sink_name=nullsink"], env=env,
                   stderr=subprocess.DEVNULL, check=True)
    return env


def main():
    folder = tempfile.mkdtemp(prefix="pavena-idle-")
    pulse = private_pulseaudio(folder)
    session = e2e.Session()
    try:
        shutil.copy2(os.path.join(RUNDIR, "alsoft.conf"), session.file("alsoft.conf"))
        del session.env["ALSOFT_CONF"]
        session.env.update(XDG_RUNTIME_DIR=pulse["XDG_RUNTIME_DIR"], HOME=folder)
        session.start()
        pid = session.app.pid
        time.sleep(3)
        main_window = load_over(pid, SECONDS)
        session.keys("ctrl+s")
        session.wait_dialog()
        time.sleep(3)
        answer_dialog = load_over(pid, SECONDS)
        print("sound device: %s" % "; ".join(session.trace("sound:device")))
        print("processor load of the idle program over %.0f s: main window %.2f %%, "
              "answer dialog %.2f %%" % (SECONDS, main_window, answer_dialog))
    finally:
        session.close()
        with open(os.path.join(pulse["XDG_RUNTIME_DIR"], "pulse", "pid")) as pid_file:
            os.kill(int(pid_file.read()), 15)
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
