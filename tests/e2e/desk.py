"""The sound side of a pupil's desk for the end-to-end scenarios: a private PulseAudio with one
null sink for the program's own sound and one for the speech service, each monitor recorded
with its start time, a private Speech Dispatcher speaking to its sink, and, when asked, the
Orca screen reader speaking through it and writing what it says to a debug file.

Everything lives in one folder and is stopped by process id."""

import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import time

RATE = 16000


def _wait_for(condition, timeout=15.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return False


def end(process, grace=5):
    """Asks a helper process to end, and kills it when it has not within the grace: BRLTTY was once seen
    to outlive its termination signal by more than ten seconds on a loaded machine."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Recording:
    """One sink's monitor as 16 kHz mono 16-bit samples, with the monotonic time of the first."""

    def __init__(self, env, sink, path):
        self.path = path
        self.started = time.monotonic()
        self.process = subprocess.Popen(
            ["parec", "--device=%s.monitor" % sink, "--format=s16le", "--rate=%d" % RATE,
             "--channels=1", "--latency-msec=10", "--raw"],
            env=env, stdout=open(path, "wb"), stderr=subprocess.DEVNULL)

    def stop(self):
        end(self.process)

    def loudness(self, window=0.01):
        """Per window of 10 ms from the start: True where the sink sounded."""
        with open(self.path, "rb") as raw:
            data = raw.read()
        count = len(data) // 2
        samples = struct.unpack("<%dh" % count, data[:count * 2])
        size = int(window * RATE)
        return [max((abs(s) for s in samples[at:at + size]), default=0) > 300
                for at in range(0, count - size + 1, size)]


# Orca itself, with its debug file written line by line: Orca fills it through an 8 KB buffer,
# so the last things it said may not be in the file until it says more. The process keeps
# Orca's name, as the shell and Orca itself look for it by that name.
ORCA_LINE_BUFFERED = """
import builtins, ctypes, runpy, sys
debug_file = sys.argv.pop(1)
real_open = builtins.open
def line_buffered(file, mode="r", *args, **kwargs):
    if file == debug_file and "w" in mode:
        kwargs["buffering"] = 1
    return real_open(file, mode, *args, **kwargs)
builtins.open = line_buffered
ctypes.CDLL(None).prctl(15, b"orca", 0, 0, 0)  # PR_SET_NAME
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""


class Desk:
    def __init__(self, folder, env):
        self.folder = folder
        self.root = os.path.join(folder, "desk")
        for sub in ("home/.config/pulse", "run", "log", "conf", "orca"):
            os.makedirs(os.path.join(self.root, sub), exist_ok=True)
        os.chmod(os.path.join(self.root, "run"), 0o700)
        with open(os.path.join(self.root, "home/.config/pulse/client.conf"), "w") as client:
            client.write("autospawn = no\n")
        self.env = dict(env, HOME=os.path.join(self.root, "home"),
                        XDG_RUNTIME_DIR=os.path.join(self.root, "run"),
                        XDG_CONFIG_HOME=os.path.join(self.root, "home/.config"),
                        XDG_DATA_HOME=os.path.join(self.root, "home/.local/share"),
                        XDG_CACHE_HOME=os.path.join(self.root, "home/.cache"))
        self.processes = []
        self.recordings = {}
        self.start_pulse()
        conf = os.path.join(self.root, "conf")
        subprocess.run(["cp", "-r", "/etc/speech-dispatcher/.", conf], check=True)
        with open(os.path.join(conf, "speechd.conf"), "a") as speechd:
            speechd.write('\nAudioOutputMethod "pulse"\nAudioPulseDevice "service"\n'
                          'DefaultModule espeak-ng\nLogLevel 4\n')
        self.socket = os.path.join(self.root, "run/speechd.sock")
        self.start_speechd()
        self.env["SPEECHD_ADDRESS"] = "unix_socket:" + self.socket
        # OpenAL plays to the shell's sink through PulseAudio, as on a desktop.
        self.env["PULSE_SINK"] = "shell"
        self.record()
        self.orca = None

    def start_pulse(self):
        subprocess.run(["pulseaudio", "-n", "--daemonize=yes", "--exit-idle-time=-1",
                        "-L", "module-native-protocol-unix",
                        "-L", "module-null-sink sink_name=shell",
                        "-L", "module-null-sink sink_name=service"],
                       env=self.env, check=True)
        if not _wait_for(lambda: subprocess.run(["pactl", "info"], env=self.env,
                                                capture_output=True).returncode == 0):
            raise RuntimeError("the private PulseAudio did not start")
        subprocess.run(["pactl", "set-default-sink", "shell"], env=self.env, check=True)

    def kill_pulse(self):
        """As when the sound server crashes; its recordings end with it."""
        with open(os.path.join(self.root, "run/pulse/pid")) as pid:
            os.kill(int(pid.read().strip()), signal.SIGKILL)
        self.stop_recordings()

    def record(self, suffix=""):
        """Records both sinks' monitors, into files named with the suffix."""
        for sink in ("shell", "service"):
            self.recordings[sink] = Recording(self.env, sink,
                                              os.path.join(self.root, sink + suffix + ".raw"))

    def start_speechd(self, audio=True):
        """The service; without audio its sound server cannot be reached, and it reports the
        start of each message and never its end."""
        conf = os.path.join(self.root, "conf")
        env = dict(self.env, LANG="C.UTF-8")  # it fails on a locale not installed
        if not audio:
            env["PULSE_SERVER"] = "unix:" + os.path.join(self.root, "run/no-sound-server")
        subprocess.run(["speech-dispatcher", "-d", "-t", "0", "-c", "unix_socket",
                        "-S", self.socket, "-C", conf,
                        "-P", os.path.join(self.root, "run/speechd.pid"),
                        "-L", os.path.join(self.root, "log")], env=env)
        if not _wait_for(lambda: os.path.exists(self.socket)):
            raise RuntimeError("the private Speech Dispatcher did not start")

    def kill_speechd(self):
        """As when the service crashes: killed, its socket left behind is removed."""
        with open(os.path.join(self.root, "run/speechd.pid")) as pid:
            os.kill(int(pid.read().strip()), signal.SIGKILL)
        if os.path.exists(self.socket):
            os.remove(self.socket)

    def freeze_speechd(self):
        """As when the service hangs: its socket still takes connections, and nothing answers."""
        with open(os.path.join(self.root, "run/speechd.pid")) as pid:
            os.kill(int(pid.read().strip()), signal.SIGSTOP)

    def start_orca(self, key_echo_here=False):
        """Orca with its default settings, speaking through the private Speech Dispatcher; its
        key echo switched off for this program unless asked, as a user may have done: Orca's
        preferences for one application (Orca+Ctrl+Space, the Echo page) keep that in this
        file."""
        apps = os.path.join(self.root, "orca", "app-settings")
        os.makedirs(apps, exist_ok=True)
        if not key_echo_here:
            with open(os.path.join(apps, "pavena.conf"), "w") as conf:
                json.dump({"profiles": {"default": {"general": {"enableKeyEcho": False},
                                                    "pronunciations": {}, "keybindings": {}}}},
                          conf)
        elif os.path.exists(os.path.join(apps, "pavena.conf")):
            os.remove(os.path.join(apps, "pavena.conf"))
        self.orca_log = os.path.join(self.root, "orca.out")
        self.set_reader_switch(True)
        self.orca = subprocess.Popen([sys.executable, "-c", ORCA_LINE_BUFFERED, self.orca_log,
                                      "-u", os.path.join(self.root, "orca"),
                                      "--debug-file", self.orca_log],
                                     env=dict(self.env, LANG="C.UTF-8"), stdout=subprocess.DEVNULL,
                                     stderr=open(os.path.join(self.root, "orca.err"), "wb"))
        if not _wait_for(lambda: "SPEECH OUTPUT" in self.orca_said_raw(), timeout=30):
            raise RuntimeError("Orca did not start speaking")

    def set_reader_switch(self, on):
        """The desktop's screen-reader switch, as GNOME's settings set it; it is stored in this
        desk's own HOME, never the tester's."""
        subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus", "/org/a11y/bus",
                        "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                        "string:ScreenReaderEnabled", "variant:boolean:%s" % str(on).lower()],
                       env=self.env, check=True)

    def kill_orca(self):
        """As when Orca crashes: it has no moment to take its listeners back."""
        if self.orca is not None:
            self.orca.kill()
            self.orca.wait()
        self.orca = None

    def stop_orca(self):
        if self.orca is not None:
            end(self.orca)
        self.orca = None

    def orca_brailles(self):
        """Orca has connected to BRLTTY and written to the display."""
        return "BRAILLE LINE:" in self.orca_said_raw() and \
            "brlapi.ConnectionError" not in self.orca_said_raw()

    def orca_said_raw(self):
        try:
            with open(self.orca_log, encoding="utf-8", errors="replace") as log:
                return log.read()
        except (OSError, AttributeError):
            return ""

    def orca_said(self):
        """What Orca has spoken so far, one text a line, in order."""
        said = []
        for line in self.orca_said_raw().splitlines():
            # SPEECH OUTPUT: 'text' {'established': False}, the voice's settings optional
            found = re.search(r"SPEECH OUTPUT: '(.*?)'\s*(\{[^{}]*\})?\s*$", line)
            if found:
                said.append(found.group(1))
        return said

    def stop_recordings(self):
        """Ends the recordings, so that their files hold everything heard."""
        for recording in self.recordings.values():
            recording.stop()

    def overlaps(self, since, until):
        """Seconds between since and until (monotonic) in which both sinks sounded."""
        shell = self.recordings["shell"]
        service = self.recordings["service"]
        a, b = shell.loudness(), service.loudness()
        offset = int(round((service.started - shell.started) / 0.01))
        start = max(0, int((since - shell.started) / 0.01))
        end = min(len(a), int((until - shell.started) / 0.01))
        both = 0
        for index in range(start, end):
            other = index - offset
            if 0 <= other < len(b) and a[index] and b[other]:
                both += 1
        return both * 0.01

    def keep(self, where):
        for name in ("orca.out", "shell.raw", "service.raw", "shell-again.raw",
                     "service-again.raw"):
            path = os.path.join(self.root, name)
            if os.path.exists(path):
                shutil.copy2(path, where)
        logs = os.path.join(self.root, "log")
        if os.path.isdir(logs):
            shutil.copytree(logs, os.path.join(where, "speechd-log"), dirs_exist_ok=True)

    def close(self):
        self.stop_orca()
        for recording in self.recordings.values():
            recording.stop()
        for pid_file in ("run/speechd.pid", "run/pulse/pid"):
            try:
                with open(os.path.join(self.root, pid_file)) as pid:
                    number = int(pid.read().strip())
                # A frozen service takes its signal only once it runs again.
                os.kill(number, signal.SIGCONT)
                os.kill(number, signal.SIGTERM)
            except (OSError, ValueError):
                pass
