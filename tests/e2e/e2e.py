#!/usr/bin/python3
"""The real program as a pupil uses it: under Xvfb, keys from xdotool, the screen read through
the accessibility tree, the sound captured by OpenAL's wave-file backend and what was said
recorded by the program's trace.

    dbus-run-session -- /usr/bin/python3 e2e.py RUNDIR SCENARIO

Debian's own python3: pyatspi is not importable from other interpreters. On failure a
screenshot and the captured audio are left in the test's folder."""

import math
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

import pyatspi
import Xlib.display
import Xlib.protocol.event
import Xlib.X

from desk import Desk, end

RUNDIR = os.path.abspath(sys.argv[1])
SCENARIO = sys.argv[2]
# The build whose install rules the installed scenario follows: the run folder's parent.
BUILD = os.path.dirname(RUNDIR)
KEEP = os.path.join(os.getcwd(), "e2e-" + SCENARIO)


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def wait_until(condition, what, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.05)
    raise Failure("timed out waiting for " + what)


def accepts_connections(path):
    """A server listens on the socket: a socket left by a server that died takes no one."""
    try:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
            probe.connect(path)
        return True
    except OSError:
        return False


def lock_holder(number):
    """The process that holds an X display: two tests may try the same number at once."""
    try:
        with open("/tmp/.X%d-lock" % number) as lock:
            return int(lock.read().strip())
    except (OSError, ValueError):
        return None


class Session:
    """Xvfb, the accessibility bus and a folder to run the program in."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="pavena-e2e-")
        for name in ("pavena", "sounds.dat", "czech.ebt", "czech.eky", "english.eky",
                     "slovak.eky", "drill.bas"):
            shutil.copy2(os.path.join(RUNDIR, name), self.folder)
        self.wave = os.path.join(self.folder, "captured.wav")
        with open(os.path.join(self.folder, "alsoft.conf"), "w") as conf:
            conf.write("drivers=wave\n[wave]\nfile=%s\n" % self.wave)
        self.xvfb, self.display = self.start_xvfb()
        launcher = "/usr/libexec/at-spi-bus-launcher"
        # Its socket goes under the runtime folder, named after the display: a folder of this
        # session's own, so that sessions side by side never take each other's bus.
        runtime = os.path.join(self.folder, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.atspi = subprocess.Popen([launcher, "--launch-immediately"],
                                      env=dict(os.environ, DISPLAY=self.display,
                                               XDG_RUNTIME_DIR=runtime),
                                      stderr=subprocess.DEVNULL)
        self.env = dict(os.environ, DISPLAY=self.display, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                        ALSOFT_CONF=os.path.join(self.folder, "alsoft.conf"),
                        PAVENA_TRACE=os.path.join(self.folder, "trace.txt"),
                        QT_QPA_PLATFORM="xcb", LANG="cs_CZ.UTF-8")
        self.app = None
        self.desk = None
        time.sleep(0.3)

    def open_desk(self, orca):
        """Sound through a private PulseAudio and speech service, with Orca if asked."""
        shutil.copy2(os.path.join(RUNDIR, "alsoft.conf"), self.folder)
        self.desk = Desk(self.folder, self.env)
        self.env = self.desk.env
        if orca:
            self.desk.start_orca()

    def file(self, name):
        return os.path.join(self.folder, name)

    def start_xvfb(self):
        """An X server on a display of its own, once it takes connections. Xvfb's -displayfd
        sometimes failed to report its display here, so the display is picked by hand."""
        for number in range(20, 100):
            if os.path.exists("/tmp/.X%d-lock" % number):
                continue
            with open(self.file("xvfb.txt"), "ab") as errors:
                # Without -noreset the server starts over when its last client leaves, and a
                # program started again at that moment cannot connect.
                xvfb = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "1024x768x24",
                                         "-noreset", "-nolisten", "tcp"], stderr=errors)
            deadline = time.monotonic() + 10
            while xvfb.poll() is None and time.monotonic() < deadline:
                if (accepts_connections("/tmp/.X11-unix/X%d" % number)
                        and lock_holder(number) == xvfb.pid):
                    return xvfb, ":%d" % number
                time.sleep(0.02)
            xvfb.kill()
            xvfb.wait()
        raise Failure("no X server could be started")

    def start(self, *arguments, executable="./pavena", cwd=None):
        with open(self.file("stderr.txt"), "ab") as errors:
            self.app = subprocess.Popen([executable, *arguments], cwd=cwd or self.folder,
                                        env=self.env, stderr=errors)
        # This process's window: the one of a program that has just ended may still be listed.
        self.window = wait_until(lambda: self.xdotool("search", "--pid", str(self.app.pid),
                                                      "--name", "^pavena - ").split(),
                                 "the main window")[0]
        self.focus(self.window)
        self.accessible = wait_until(self.find_application, "the program on the accessibility bus")

    def find_application(self):
        """This process's application: the registry may still list the one that has just ended."""
        desktop = pyatspi.Registry.getDesktop(0)
        for application in desktop:
            if application is None or application.name != "pavena":
                continue
            try:
                if application.get_process_id() == self.app.pid:
                    return application
            except Exception:  # an application that ended between the listing and the question
                continue
        return None

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True,
                              text=True).stdout

    def focus(self, window):
        self.xdotool("windowfocus", "--sync", window)

    def keys(self, *names):
        for name in names:
            self.xdotool("key", "--clearmodifiers", name)
            time.sleep(0.05)

    def type(self, text):
        self.xdotool("type", "--delay", "30", text)

    def chord(self, *names):
        for name in names:
            self.xdotool("keydown", name)
        time.sleep(0.05)
        for name in reversed(names):
            self.xdotool("keyup", name)

    def close_window(self, window):
        """Asks the window to close, as a window manager does for the close button."""
        display = Xlib.display.Display(self.display)
        target = display.create_resource_object("window", int(window))
        protocols = display.intern_atom("WM_PROTOCOLS")
        delete = display.intern_atom("WM_DELETE_WINDOW")
        event = Xlib.protocol.event.ClientMessage(window=target, client_type=protocols,
                                                  data=(32, [delete, Xlib.X.CurrentTime, 0, 0, 0]))
        target.send_event(event)
        display.flush()
        display.close()

    def visible_window(self, title):
        found = self.xdotool("search", "--onlyvisible", "--name", title).split()
        return found[0] if found else None

    def wait_dialog(self, title="Vlož data"):
        window = wait_until(lambda: self.visible_window(title), "the dialog " + title)
        self.focus(window)
        return window

    def frame(self):
        return [child for child in self.accessible if child.getRole() == pyatspi.ROLE_FRAME][0]

    def find(self, root, predicate):
        if predicate(root):
            return root
        for child in root:
            if child is None:
                continue
            found = self.find(child, predicate)
            if found is not None:
                return found
        return None

    def screen(self):
        """The 24 lines of the screen, read from the memo through its text interface."""
        memo = self.find(self.frame(), lambda node: node.getRole() == pyatspi.ROLE_TEXT)
        text = memo.queryText()
        return text.getText(0, text.characterCount).split("\n")

    def traced(self, kind):
        """(milliseconds since start, kind, text) of each traced entry whose kind starts so."""
        try:
            with open(self.file("trace.txt"), encoding="utf-8") as lines:
                entries = [line.rstrip("\n").split("\t", 2) for line in lines]
        except FileNotFoundError:
            return []
        return [(int(entry[0]), entry[1], entry[2]) for entry in entries
                if len(entry) == 3 and entry[1].startswith(kind)]

    def timed_trace(self, kind):
        """(milliseconds since start, text) of each traced entry of the kind."""
        return [(at, text) for at, _, text in self.traced(kind)]

    def trace_kinds(self, kind):
        return [which for _, which, _ in self.traced(kind)]

    def trace(self, kind):
        return [text for _, _, text in self.traced(kind)]

    def ended(self, how, timeout=10):
        try:
            self.app.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end after " + how)
        return True

    def stop(self):
        if self.app is not None and self.app.poll() is None:
            self.app.kill()
            self.app.wait()
        self.app = None

    def keep(self):
        os.makedirs(KEEP, exist_ok=True)
        if self.app is not None and self.app.poll() is not None:
            with open(os.path.join(KEEP, "exit.txt"), "w") as status:
                status.write("the program had ended with %d\n" % self.app.returncode)
        if self.app is not None and self.app.poll() is None:
            subprocess.run("xwd -root -silent | convert xwd:- %s" % os.path.join(KEEP, "screen.png"),
                           shell=True, env=self.env)
            if shutil.which("gdb"):
                with open(os.path.join(KEEP, "stacks.txt"), "w") as stacks:
                    subprocess.run(["gdb", "-p", str(self.app.pid), "-batch",
                                    "-ex", "thread apply all bt"], stdout=stacks,
                                   stderr=subprocess.STDOUT)
        if os.path.exists(self.wave):
            shutil.copy2(self.wave, KEEP)
        for name in ("trace.txt", "stderr.txt", "xvfb.txt", "pavena.ini"):
            if os.path.isfile(self.file(name)):
                shutil.copy2(self.file(name), KEEP)
        if self.desk is not None:
            self.desk.keep(KEEP)

    def close(self):
        self.stop()
        if self.desk is not None:
            self.desk.close()
        for process in (self.atspi, self.xvfb):
            end(process)
        shutil.rmtree(self.folder, ignore_errors=True)


def captured(session):
    """The first channel of the captured audio, and its rate."""
    with open(session.wave, "rb") as wave:
        data = wave.read()
    at, channels, rate = 12, 1, 44100
    while at + 8 <= len(data):
        kind = data[at:at + 4]
        size = struct.unpack("<I", data[at + 4:at + 8])[0]
        if kind == b"fmt ":
            channels, rate = struct.unpack("<HI", data[at + 10:at + 16])
        if kind == b"data":
            body = data[at + 8:]
            count = len(body) // 4
            samples = struct.unpack("<%df" % count, body[:count * 4])
            return samples[::channels], rate
        at += 8 + size
    return (), rate


def sounding_stretches(samples, rate, gap=0.02):
    """Where the audio sounds: (start, end) sample pairs, joined across gaps under gap s."""
    stretches, start, quiet = [], None, 0
    for index, value in enumerate(samples):
        if abs(value) > 0.01:
            if start is None:
                start = index
            quiet = 0
        elif start is not None:
            quiet += 1
            if quiet > gap * rate:
                stretches.append((start, index - quiet))
                start = None
    if start is not None:
        stretches.append((start, len(samples)))
    return stretches


def frequency(samples, rate):
    """The main frequency of a stretch, by its rising zero crossings."""
    crossings = [i for i in range(1, len(samples)) if samples[i - 1] < 0 <= samples[i]]
    if len(crossings) < 2:
        return 0
    return (len(crossings) - 1) * rate / (crossings[-1] - crossings[0])


def tone_sequence(samples, rate, window=0.01):
    """The tones heard one after another: the frequency of each 10 ms, joined while it holds."""
    size = int(window * rate)
    tones = []
    for start, end in sounding_stretches(samples, rate):
        tones.append([0, 0])  # a stretch starts a tone of its own
        for at in range(start, end - size, size):
            heard = frequency(samples[at:at + size], rate)
            if heard <= 0:
                continue
            if tones and abs(tones[-1][0] - heard) < 0.05 * heard:
                tones[-1][1] += 1
            else:
                tones.append([heard, 1])
    return [round(heard) for heard, windows in tones if heard > 0 and windows >= 3]


def read_ini(session):
    with open(session.file("pavena.ini"), encoding="cp1250") as ini:
        return ini.read()


def menu_captions(session):
    bar = session.find(session.frame(), lambda node: node.getRole() == pyatspi.ROLE_MENU_BAR)
    return [item.name for item in bar]


class BrailleDisplay:
    """BRLTTY in the foreground with its Virtual driver talking to a stand-in display of 40
    cells, which records every text shown and presses keys; the program finds BRLTTY through
    BRLAPI_HOST."""

    def __init__(self, session):
        self.shown = []
        self.lock = threading.Lock()
        path = session.file("display.sock")
        self.listener = socket.socket(socket.AF_UNIX)
        self.listener.bind(path)
        self.listener.listen(1)
        self.connection = None
        self.reader = threading.Thread(target=self.serve, daemon=True)
        self.reader.start()
        host = ":%d" % (300 + os.getpid() % 500)
        for folder in ("writable", "updatable"):
            os.makedirs(session.file(folder), exist_ok=True)
        with open(session.file("brltty.log"), "wb") as log:
            self.brltty = subprocess.Popen(
                ["brltty", "-n", "-q", "-b", "vr", "-d", "client:" + path, "-x", "no", "-s", "no",
                 "-t", "cs", "-A", "host=%s,auth=none" % host, "-W", session.file("writable"),
                 "-U", session.file("updatable"), "-f", "/dev/null",
                 "-P", session.file("brltty.pid"), "-o", "braille-typing-mode=dots"],
                stdout=subprocess.DEVNULL, stderr=log)
        session.env["BRLAPI_HOST"] = host
        wait_until(lambda: self.connection is not None, "BRLTTY at the stand-in display")

    def serve(self):
        connection, _ = self.listener.accept()
        connection.sendall(b"cells 40\n")
        self.connection = connection
        pending = b""
        while True:
            data = connection.recv(4096)
            if not data:
                return
            pending += data
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                text = line.decode("utf-8", "replace")
                if text.startswith('Visual "'):
                    with self.lock:
                        self.shown.append(text[len('Visual "'):-1].replace('\\"', '"'))

    def showing(self, start):
        with self.lock:
            return bool(self.shown) and self.shown[-1].startswith(start)

    def ever_shown(self, start):
        with self.lock:
            return any(text.startswith(start) for text in self.shown)

    def press(self, command):
        """A key of the display; the driver reads a command only when new bytes come."""
        self.connection.sendall(command.encode() + b"\n")
        time.sleep(0.05)

    def stop(self):
        end(self.brltty)
        self.listener.close()


def ways_out(session):
    """Whatever a scenario left, the ways out work: Escape twice in the main window stops a run
    that is speaking, and Alt+F4 then ends the shell. Every scenario whose shell still runs at
    its end goes through here; the times are printed."""
    check(session.app.poll() is None, "the shell ended before its ways out were tried")
    session.focus(session.window)

    def run_ends():
        return sum(text in ("hotovo", "ready") for text in session.trace("speech"))

    ends = run_ends()
    said = len(session.trace("speech"))
    # A Start may meet the end of an earlier run still being said: it is pressed until a run
    # speaks.
    for _ in range(3):
        session.keys("ctrl+s")
        try:
            wait_until(lambda: len(session.trace("speech")) > said, "a run to speak", timeout=5)
            break
        except Failure:
            pass
    check(len(session.trace("speech")) > said, "Start spoke nothing before the ways out")
    pressed = time.monotonic()
    session.keys("Escape", "Escape")
    wait_until(lambda: run_ends() > ends, "Escape twice to stop the run", timeout=5)
    stopped = time.monotonic() - pressed
    pressed = time.monotonic()
    session.keys("alt+F4")
    session.ended("Alt+F4", timeout=5)
    print("ways out: the run stopped %.2f s after Escape twice, the shell ended %.2f s after "
          "Alt+F4" % (stopped, time.monotonic() - pressed))


# The scenarios --------------------------------------------------------------------------

def first_start(session):
    session.start()
    check(session.frame().name == "pavena - Překladač Pavena Basicu",
          "title: " + session.frame().name)
    check(menu_captions(session) == ["Program", "Nastavení", "Nápověda"],
          "menus: %s" % menu_captions(session))
    check(session.screen() == [""] * 24, "screen: %r" % session.screen())
    ini = read_ini(session)
    check(ini == "[voice]\nvoiceallowed=1\n", "settings: %r" % ini)


def answer(session, text, title="Vlož data"):
    session.wait_dialog(title)
    session.type(text)
    session.keys("Return")
    wait_until(lambda: not session.visible_window(title), "the dialog to close")


def last_exercise(session):
    for line in reversed(session.screen()):
        if line.startswith("kolik je "):
            left, right = line[len("kolik je "):].strip().split("+")
            return int(left) + int(right)
    raise Failure("no exercise on the screen")


def fastest_speech(session, path=None):
    """The pupil has set the fastest speech, as practised users do."""
    with open(path or session.file("pavena.ini"), "w", encoding="cp1250") as ini:
        ini.write("[voice]\nvoiceallowed=1\nperson=Czech\nspeed=450\nvolume=255\n")


def start_drill(session, operation, exercises):
    """Starts the drill with the fastest speech and numbers up to 9."""
    fastest_speech(session)
    session.start()
    session.keys("ctrl+s")
    answer(session, operation)
    answer(session, exercises)
    answer(session, "9")


def whole_drill(session):
    start_drill(session, "1", "3")  # three additions
    results = []
    for right in (True, False, True):
        session.wait_dialog()
        result = last_exercise(session)
        results.append(result)
        answer(session, str(result if right else result + 1))
    answer(session, "0")      # once more
    answer(session, "1")      # addition
    answer(session, "0")      # no exercise
    answer(session, "5")
    answer(session, "1")      # the end
    wait_until(lambda: "hotovo" in [line.strip() for line in session.screen()], "the end word")
    screen = [line.rstrip() for line in session.screen()]
    tail = [line for line in screen if line]
    check(tail[-1] == "hotovo" and tail[-2] == "konec programu.", "screen end: %r" % tail[-4:])
    check("hodnotím známkou 2" in screen, "mark on the screen: %r" % screen)
    check(screen.count("špatně. správný výsledek je %d." % results[1]) == 1,
          "the correction on the screen: %r" % screen)
    spoken = session.trace("speech")
    expected = ["tento program ti bude zadávat různé příklady a tvým úkolem je vypočítat je.",
                "při dělení zaokrouhluj výsledky na jednotky."]
    check(spoken[:2] == expected, "first spoken items: %r" % spoken[:3])
    check(spoken[-2:] == ["konec programu.", "hotovo"], "last spoken: %r" % spoken[-3:])
    check("špatně. správný výsledek je " in spoken and "správně." in spoken,
          "answers judged aloud: %r" % spoken)
    check("." not in spoken, "a lone full stop was spoken")
    samples, rate = captured(session)
    speech = sum(end - start for start, end in sounding_stretches(samples, rate)) / rate
    check(speech > 10, "only %.1f s of sound were captured" % speech)


def heard_between(session, start, end):
    """Seconds of sound captured between two times of the program's trace (milliseconds)."""
    # The program's clock and the captured audio are lined up by the first words spoken.
    samples, rate = captured(session)
    stretches = sounding_stretches(samples, rate)
    check(stretches, "no sound was captured")
    offset = stretches[0][0] / rate - session.timed_trace("speech")[0][0] / 1000
    window = samples[int((start / 1000 + offset) * rate):int((end / 1000 + offset) * rate)]
    return sum(b - a for a, b in sounding_stretches(window, rate)) / rate


def typed_answer_is_heard(session):
    """Each key typed in the answer field is heard at once: its echo sounds."""
    fastest_speech(session)
    session.start()
    session.keys("ctrl+s")
    session.wait_dialog()
    time.sleep(0.5)
    session.keys("1")
    time.sleep(0.6)
    session.keys("BackSpace")
    time.sleep(0.6)
    spoken = session.timed_trace("speech")
    echoes = [(at, text) for at, text in spoken if text == "jedna"]
    check(len(echoes) == 2, "the echoes of 1 and of its deletion: %r" % spoken[-4:])
    for at, _ in echoes:
        heard = heard_between(session, at, at + 400)
        check(heard > 0.1, "only %.3f s of an echo were heard" % heard)
    session.keys("2", "Tab", "Tab", "Return")
    session.ended("the exit button")


def write_lesson(session):
    """A teacher's small program: three numbered lines, then a beep."""
    with open(session.file("lesson.bas"), "w", encoding="utf-8") as lesson:
        lesson.write("10 REM Malá lekce\n20 FOR i = 1 TO 3\n30 PRINT \"řádek \"; i\n"
                     "40 NEXT i\n50 BEEP\n")


def lesson_runs(session):
    """Start runs the lesson: its lines are shown, spoken and heard."""
    session.focus(session.window)
    session.keys("ctrl+s")
    wait_until(lambda: "hotovo" in session.screen()[3], "the end of the run")
    shown = [line.rstrip() for line in session.screen()[:3]]
    check(shown == ["řádek 1", "řádek 2", "řádek 3"], "screen: %r" % shown)
    spoken = session.timed_trace("speech")
    said = [text for _, text in spoken]
    check(said[-7:-1] == ["řádek ", "1", "řádek ", "2", "řádek ", "3"], "said: %r" % said)
    first = [at for at, text in spoken if text == "řádek "][-1]
    heard = heard_between(session, first, first + 400)
    check(heard > 0.1, "only %.3f s of the program's speech were heard" % heard)


def own_program(session):
    """A teacher's program named at start runs instead of the drill: shown, spoken and heard."""
    write_lesson(session)
    fastest_speech(session)
    session.start("lesson.bas")
    lesson_runs(session)


def program_named_in_cp1250(session):
    """A program whose name is not UTF-8 (an old file named in Windows-1250) runs when named at
    start, and one of such a name that is not there is told by a name one can read."""
    write_lesson(session)
    os.rename(session.file("lesson.bas"), os.path.join(os.fsencode(session.folder), b"k\xe1.bas"))
    fastest_speech(session)
    session.start(b"k\xe1.bas")
    lesson_runs(session)
    ways_out(session)
    session.start(b"z\xe1.bas")
    session.keys("ctrl+s")
    wait_until(lambda: any(text.startswith("zá.bas: ") for text in session.trace("speech")),
               "the missing program told by its name")
    box = wait_until(lambda: [window for window in session.xdotool(
        "search", "--onlyvisible", "--name", "^pavena - ").split() if window != session.window],
        "the message box")[0]
    close_box(session, box)
    # Start would only tell it again: the way out is Alt+F4.
    session.focus(session.window)
    session.keys("alt+F4")
    session.ended("Alt+F4")


def program_from_menu(session):
    """A program opened from the menu is said, runs at Start, and is Start's after a restart."""
    write_lesson(session)
    fastest_speech(session)
    session.start()
    session.keys("alt+p", "o")
    session.wait_dialog("Otevřít program")
    time.sleep(0.3)
    # The caret starts on the program of the moment, drill.bas; typing finds the lesson.
    session.keys("l")
    time.sleep(0.3)
    session.keys("Return")
    wait_until(lambda: not session.visible_window("Otevřít program"), "the dialog to close")
    # The choice is said once the main window has it; a busy machine may take a while.
    wait_until(lambda: session.trace("speech").count("lesson.bas") >= 2, "the choice said",
               timeout=5)
    time.sleep(0.5)  # for the name to be heard and recorded
    spoken = session.timed_trace("speech")
    said = [text for _, text in spoken]
    # The menu said its way there first; the dialog speaks from its caption on.
    opened = said.index("Otevřít program") if "Otevřít program" in said else 0
    check(said[opened:opened + 3] == ["Otevřít program",
                                      "%s, složka" % os.path.basename(session.folder),
                                      "drill.bas"], "the dialog said: %r" % said)
    check(said[-2:] == ["lesson.bas", "lesson.bas"], "the choice said: %r" % said)
    chosen = [at for at, text in spoken if text == "lesson.bas"][-1]
    heard = heard_between(session, chosen, chosen + 400)
    check(heard > 0.1, "only %.3f s of the chosen name were heard" % heard)
    check("[program]\nlast=%s\n" % session.file("lesson.bas") in read_ini(session),
          "settings: %r" % read_ini(session))
    lesson_runs(session)
    ways_out(session)
    session.start()
    lesson_runs(session)


def braille_display(session):
    """The drill on a braille display: its lines are shown, an answer typed on the display's
    keys (number sign, dot 1, Enter) is taken, and BRLTTY gone leaves the drill going."""
    display = BrailleDisplay(session)
    try:
        fastest_speech(session)
        session.start()
        session.keys("ctrl+s")
        session.wait_dialog()
        first = session.screen()[0].strip()
        check(display.ever_shown(first[:40]), "the first line %r was not shown" % first)
        display.press("PASSDOTS 60")   # the number sign, dots 3 4 5 6
        display.press("PASSDOTS 1")
        wait_until(lambda: display.showing("1 "), "the answer on the display")
        # Line up opens the review on the display's line; closing it brings the answer back.
        display.press("LNUP")
        review = wait_until(lambda: session.visible_window("Obrazovka"), "the review")
        wait_until(lambda: not display.showing("1 "), "the review's line on the display")
        session.focus(review)
        session.keys("Escape")
        wait_until(lambda: not session.visible_window("Obrazovka"), "the review to close")
        wait_until(lambda: display.showing("1 "), "the answer back on the display", timeout=2)
        session.wait_dialog()
        written = lambda: len([line for line in session.screen() if line.strip()])
        before = written()
        display.press("KEY_ENTER")
        wait_until(lambda: written() > before, "the drill to take the answer and ask on")
        session.wait_dialog()
        display.stop()
        answer(session, "1")           # how many exercises, typed on the keyboard
        answer(session, "9")
        session.wait_dialog()
        check(session.app.poll() is None, "the program ended with BRLTTY")
        session.stop()
    finally:
        display.stop()


def subtraction(session):
    """A subtraction: the minus sign between the operands is heard, not passed over."""
    start_drill(session, "2", "1")  # one subtraction
    session.wait_dialog()
    time.sleep(0.3)
    spoken = session.timed_trace("speech")
    texts = [text for _, text in spoken]
    check("-" in texts, "the minus sign was not handed to speech: %r" % texts)
    minus = texts.index("-")
    start, end = spoken[minus][0], spoken[minus + 1][0]
    check(end - start > 100, "the minus sign took %d ms to say" % (end - start))
    heard = heard_between(session, start, end)
    check(heard > 0.08, "only %.3f s of the minus sign were heard" % heard)
    session.keys("Tab", "Tab", "Return")
    session.ended("the exit button")


def screen_review(session):
    """Up in the answer field opens the review, which reads lines and the position by ear."""
    start_drill(session, "1", "1")  # one addition
    session.wait_dialog()
    time.sleep(0.3)
    session.keys("Up")
    window = wait_until(lambda: session.visible_window("Obrazovka"), "the review")
    session.focus(window)
    time.sleep(0.4)
    session.keys("Down")
    time.sleep(0.4)
    session.keys("Up")
    time.sleep(0.4)
    session.keys("Up")
    time.sleep(0.4)
    session.keys("F2")
    time.sleep(0.6)
    session.keys("Escape")
    wait_until(lambda: not session.visible_window("Obrazovka"), "the review to close")
    time.sleep(0.8)
    spoken = session.timed_trace("speech")
    texts = [text.strip() for _, text in spoken]
    first_line = session.screen()[0].strip()
    for expected in ("Obrazovka", first_line, "řádek 1, sloupec 1", "konec obrazovky"):
        check(expected in texts, "%r was not said: %r" % (expected, texts[-8:]))
    position = [at for at, text in spoken if text == "řádek 1, sloupec 1"][0]
    heard = heard_between(session, position, position + 500)
    check(heard > 0.2, "only %.3f s of the position were heard" % heard)
    check(session.visible_window("Vlož data"), "the answer dialog is not back")
    session.stop()


def sounds_choice_is_kept(session):
    """Sound cues switched off in the sounds dialog stay off after a restart."""
    fastest_speech(session)
    session.start()
    session.keys("ctrl+d")
    session.wait_dialog("Nastavení zvuků")
    session.keys("Tab", "space", "Return")
    wait_until(lambda: not session.visible_window("Nastavení zvuků"), "the dialog to close")
    # The window may be gone a moment before the settings are written on a busy machine.
    wait_until(lambda: "pavenasounds=0" in read_ini(session),
               "the choice stored in the settings", timeout=3)
    session.stop()
    session.start()
    session.keys("ctrl+d")
    session.wait_dialog("Nastavení zvuků")
    box = session.find(session.accessible, lambda node: node.name == "Zvuky Paveny")
    check(box is not None, "no check box for the sound cues")
    check(not box.getState().contains(pyatspi.STATE_CHECKED), "the sound cues are on again")
    session.keys("Escape")


def braille_switch(session):
    session.start()
    time.sleep(0.3)
    before = len(captured(session)[0])
    session.keys("ctrl+b")
    wait_until(lambda: "braillekeys=1" in read_ini(session), "braille mode stored")
    session.chord("f", "d")
    wait_until(lambda: session.trace("key")[-1:] == ["62"], "the chord F+D as b")
    session.chord("space")
    wait_until(lambda: session.trace("key")[-1:] == ["20"], "the space cell")
    session.keys("ctrl+b")
    wait_until(lambda: "braillekeys=0" in read_ini(session), "braille mode off stored")
    time.sleep(0.3)
    samples, rate = captured(session)
    tones = tone_sequence(samples[before:], rate)
    check(len(tones) == 4, "tones heard: %r" % tones)
    near = [abs(heard - wanted) < 0.03 * wanted for heard, wanted in zip(tones, (400, 600, 600, 400))]
    check(all(near), "a rising pair then a falling pair: %r" % tones)


def exits(session):
    ram = session.file("ram.dat")
    with open(ram, "wb") as image:
        image.write(bytes([7]) * 100)

    def ram_saved():
        with open(ram, "rb") as image:
            data = image.read()
        return len(data) == 65536 and data[:100] == bytes([7]) * 100

    fastest_speech(session)
    session.start()
    session.keys("ctrl+s")
    session.wait_dialog()
    session.keys("Tab", "Tab", "Return")       # the exit button of the data-entry dialog
    session.ended("the exit button")
    check(ram_saved(), "ram.dat after the exit button")

    session.start()
    session.keys("alt+F4")
    session.ended("Alt+F4")
    check(ram_saved(), "ram.dat after Alt+F4")

    session.start()
    # Without a window manager a request can go unanswered (in full test runs, for as long as
    # 9 s after the start): it is sent again until the program ends.
    for _ in range(6):
        session.close_window(session.window)
        try:
            session.app.wait(3)
            break
        except subprocess.TimeoutExpired:
            pass
    session.ended("closing the window")
    check(ram_saved(), "ram.dat after closing the window")
    check(read_ini(session).startswith("[voice]\nvoiceallowed=1\nperson=Czech\nspeed=450\n"),
          "settings kept: %r" % read_ini(session))


def language(session):
    fastest_speech(session)
    session.start()
    session.keys("ctrl+e")
    session.wait_dialog("Nastavení prostředí")
    session.keys("Down", "Return")
    # The message box bears the main window's title: it is the other window of that name.
    message = wait_until(lambda: [window for window in session.xdotool(
        "search", "--onlyvisible", "--name", "^pavena - ").split() if window != session.window],
        "the restart message")[0]
    session.focus(message)
    session.keys("Return")
    check("language=2000" in read_ini(session), "language stored")
    session.keys("alt+F4")
    session.ended("Alt+F4")
    session.start()
    check(session.frame().name == "pavena - Pavena Basic Interpreter", session.frame().name)
    check(menu_captions(session) == ["Program", "Settings", "Help"], "%s" % menu_captions(session))
    session.keys("ctrl+s")
    for line in ("4", "0", "1", "1"):
        answer(session, line, "Enter data")
    wait_until(lambda: "ready" in [line.strip() for line in session.screen()], "ready")
    check(session.trace("speech")[-1] == "ready", "the end word spoken in English")
    # The drill is a Czech program: what it prints is handed over to be spoken in Czech, the
    # shell's own words in English.
    spoken = session.traced("")
    printed = [index for index, (_, kind, text) in enumerate(spoken)
               if kind.startswith("speech") and text.startswith("tento program")]
    check(printed and spoken[printed[0] + 1][1:] == ("language", "cs"),
          "the drill's first line not in Czech: %r" % spoken[printed[0]:printed[0] + 2]
          if printed else "the drill's first line not spoken")
    # A line's language follows it in the trace.
    check(spoken[-1][1:] == ("speech:voice", "ready"),
          "the end word handed over in Czech: %r" % spoken[-3:])
    del message


def menus_spoken(session, language):
    """Without a screen reader, the menus are walked by ear: Alt says the bar and its first
    menu, Down the items with their shortcuts, Right the next menu, Escape twice that the menus
    closed."""
    words = {"cs": ("nabídka, Program", "Otevřít program…, Ctrl+O", "Nastavení",
                    "nabídka zavřena"),
             "en": ("menu bar, Program", "Open program…, Ctrl+O", "Settings", "menu closed")}
    fastest_speech(session)
    if language == "en":
        with open(session.file("pavena.ini"), "a", encoding="cp1250") as ini:
            ini.write("[environment]\nlanguage=2000\n")
    session.start()
    said = len(session.trace("speech"))
    session.keys("alt")
    wait_until(lambda: words[language][0] in session.trace("speech")[said:], "the bar said")
    session.keys("Down")
    wait_until(lambda: words[language][1] in session.trace("speech")[said:], "the first item")
    session.keys("Right")
    wait_until(lambda: words[language][2] in session.trace("speech")[said:], "the next menu")
    session.keys("Escape", "Escape")
    wait_until(lambda: words[language][3] in session.trace("speech")[said:], "the menus closed")
    print("said: %r" % session.trace("speech")[said:])


def system_voice_switch(session):
    """Ctrl+P says its new state both ways, in the voice that speaks from then on, and the
    dialogs speak at once after it, without a Start in between."""
    session.open_desk(orca=False)
    fastest_speech(session)
    session.start()
    session.keys("ctrl+p")
    wait_until(lambda: "Používat systémový hlas, zaškrtnuto" in session.trace("speech:system"),
               "the system voice said on")
    session.keys("ctrl+p")
    wait_until(lambda: "Používat systémový hlas, nezaškrtnuto" in session.trace("speech:voice"),
               "the engine's voice said off")
    said = len(session.trace("speech:voice"))
    session.keys("ctrl+d")
    session.wait_dialog("Nastavení zvuků")
    wait_until(lambda: any(text.startswith("Nastavení zvuků")
                           for text in session.trace("speech:voice")[said:]),
               "the sounds dialog said")
    press_button(session, "Zrušit")
    wait_until(lambda: not session.visible_window("Nastavení zvuků"), "the dialog to close")
    session.focus(session.window)


def damaged_teacher_table(session):
    """A teacher's braille table cut short in the working folder is refused with its name and
    line, said, and the shipped table types braille instead."""
    work = session.file("work")
    os.makedirs(work)
    with open(session.file("czech.ebt"), "rb") as shipped:
        table = shipped.read()
    with open(os.path.join(work, "czech.ebt"), "wb") as cut:
        cut.write(table[:len(table) // 2].rstrip(b"\r\n") + b"=1")
    session.start(executable=session.file("pavena"), cwd=work)
    dismiss_start_message(session, "czech.ebt")
    told = [text for text in session.trace("message") if "czech.ebt" in text]
    check(len(told) == 1 and "useknutý" in told[0] and "dodaná tabulka" in told[0],
          "told: %r" % told)
    check(any("czech.ebt" in text for text in session.trace("speech")), "the refusal unspoken")
    session.keys("ctrl+b")
    wait_until(lambda: "braillekeys=1" in read_ini(session), "braille mode stored")
    session.chord("f", "d")
    wait_until(lambda: session.trace("key")[-1:] == ["62"], "the chord F+D as b")
    session.keys("ctrl+b")


def type_ahead(session):
    """In the open dialog, "d", "i", "k" typed 0.6 s apart find diktat.bas, and Return opens
    it, not the lesson the last letter alone would find."""
    for lesson in ("diktat.bas", "klavesnice.bas", "nasobilka.bas"):
        shutil.copy2(os.path.join(RUNDIR, lesson), session.folder)
    session.start()
    session.keys("ctrl+o")
    session.wait_dialog("Otevřít program")
    time.sleep(0.5)
    for letter in ("d", "i", "k"):
        session.keys(letter)
        time.sleep(0.6)
    session.keys("Return")
    wait_until(lambda: "last=%s" % session.file("diktat.bas") in read_ini(session),
               "diktat.bas opened: %r" % read_ini(session))
    session.focus(session.window)


def environment_cancel(session):
    """The arrows in the environment dialog move to English, Escape cancels: the shell's words
    stay Czech, and nothing is stored."""
    fastest_speech(session)
    write_lesson(session)
    session.start("lesson.bas")
    session.keys("ctrl+e")
    session.wait_dialog("Nastavení prostředí")
    session.keys("Down", "Escape")
    wait_until(lambda: not session.visible_window("Environment") and
               not session.visible_window("Nastavení prostředí"), "the dialog to close")
    session.focus(session.window)
    session.keys("ctrl+s")
    wait_until(lambda: session.trace("speech")[-1:] in (["hotovo"], ["ready"]), "the end word")
    check(session.trace("speech")[-1] == "hotovo", "the end word: %r" % session.trace("speech"))
    check("language" not in read_ini(session), "settings: %r" % read_ini(session))


def files_under(folder):
    """Every file and folder below the folder, with the size and time of each file."""
    found = {}
    for where, folders, files in os.walk(folder):
        for name in folders:
            found[os.path.relpath(os.path.join(where, name), folder)] = None
        for name in files:
            status = os.stat(os.path.join(where, name))
            found[os.path.relpath(os.path.join(where, name), folder)] = (status.st_size,
                                                                          status.st_mtime_ns)
    return found


def unchanged(folder, before):
    """The folder holds what it held before, every file as it was."""
    after = files_under(folder)
    check(after == before, "%s changed: %r" % (folder, sorted(set(after.items()) ^
                                                                set(before.items()))))


def fresh_home(session, name="home"):
    """A home of its own for the scenario, as a new pupil's account has."""
    home = session.file(name)
    os.makedirs(os.path.join(home, "Documents"))
    session.env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       XDG_DATA_HOME=os.path.join(home, ".local", "share"))
    return home


def places(session):
    return [text for text in session.trace("places") if "=" not in text]


def installed(session):
    """Installed into a prefix, started from an empty working folder as the menu or a terminal
    starts it: it speaks and sounds as from the run folder, keeps the pupil's files in the XDG
    folders and writes nothing into the prefix or the working folder. A second pupil starts
    from the settings an administrator put beside the executable."""
    prefix = session.file("prefix")
    subprocess.run(["cmake", "--install", BUILD, "--prefix", prefix], check=True,
                   stdout=subprocess.DEVNULL)
    home = fresh_home(session)
    work = session.file("work")
    os.makedirs(work)
    installed_files = files_under(prefix)
    pavena = os.path.join(prefix, "bin", "pavena")
    settings = os.path.join(home, ".config", "pavena", "pavena.ini")

    session.start(executable=pavena, cwd=work)
    check(places(session) == ["installed"], "places: %r" % session.trace("places"))
    wait_until(lambda: os.path.exists(settings), "the settings file under XDG_CONFIG_HOME")
    with open(settings, encoding="cp1250") as ini:
        check(ini.read() == "[voice]\nvoiceallowed=1\n", "settings: %r" % settings)
    # The open dialog starts where the pupil keeps documents.
    session.keys("ctrl+o")
    session.wait_dialog("Otevřít program")
    wait_until(lambda: "Documents, složka" in session.trace("speech"), "the documents folder said")
    session.keys("Escape")
    # The cues come from the installed wave bank: Ctrl+B sounds a rising pair.
    before = len(captured(session)[0])
    session.focus(session.window)
    session.keys("ctrl+b")
    wait_until(lambda: "braillekeys=1" in open(settings, encoding="cp1250").read(),
               "braille mode stored under XDG_CONFIG_HOME")
    time.sleep(0.3)
    samples, rate = captured(session)
    tones = tone_sequence(samples[before:], rate)
    check(len(tones) == 2 and tones[0] < tones[1], "a rising pair of tones: %r" % tones)
    ways_out(session)
    unchanged(prefix, installed_files)

    # The school's settings beside the executable: the fastest speech.
    old_settings = os.path.join(prefix, "bin", "pavena.ini")
    fastest_speech(session, old_settings)
    installed_files = files_under(prefix)
    home = fresh_home(session, "home2")
    settings = os.path.join(home, ".config", "pavena", "pavena.ini")
    said_before = len(session.trace("speech"))
    session.start(executable=pavena, cwd=work)
    with open(old_settings, "rb") as old, open(settings, "rb") as own:
        check(own.read() == old.read(), "the second pupil's settings are the school's")
    session.keys("ctrl+s")
    answer(session, "1")   # addition
    answer(session, "1")   # one exercise
    answer(session, "9")
    session.wait_dialog()
    answer(session, str(last_exercise(session)))
    answer(session, "1")   # the end
    wait_until(lambda: "hotovo" in [line.strip() for line in session.screen()], "the end word")
    spoken = session.trace("speech")[said_before:]
    check(spoken[0] == "tento program ti bude zadávat různé příklady a tvým úkolem je vypočítat je.",
          "first spoken: %r" % spoken[:2])
    check(spoken[-2:] == ["konec programu.", "hotovo"], "last spoken: %r" % spoken[-3:])
    samples, rate = captured(session)
    heard = sum(end - start for start, end in sounding_stretches(samples, rate)) / rate
    check(heard > 5, "only %.1f s of sound were captured" % heard)
    ways_out(session)

    ram = os.path.join(home, ".local", "share", "pavena", "ram.dat")
    check(os.path.getsize(ram) == 65536, "ram.dat under XDG_DATA_HOME")
    check(os.listdir(work) == [], "written into the working folder: %r" % os.listdir(work))
    unchanged(prefix, installed_files)


def portable(session):
    """The run folder (a copy of it, as on a USB stick) keeps its settings beside the executable
    and its data in the working folder, and nothing in the user's home; started from another
    folder it still finds its shipped files."""
    home = fresh_home(session)
    fastest_speech(session)
    session.start()
    check(places(session) == ["portable"], "places: %r" % session.trace("places"))
    session.keys("ctrl+s")
    session.wait_dialog()
    session.keys("alt+F4")
    session.ended("Alt+F4")
    check(os.path.getsize(session.file("ram.dat")) == 65536, "ram.dat in the working folder")

    work = session.file("work")
    os.makedirs(work)
    session.start(executable=session.file("pavena"), cwd=work)
    session.keys("ctrl+b")
    wait_until(lambda: "braillekeys=1" in read_ini(session), "braille mode stored beside it")
    session.keys("ctrl+s")
    session.wait_dialog()
    session.keys("alt+F4")
    session.ended("Alt+F4")
    check(os.listdir(work) == ["ram.dat"], "in the working folder: %r" % os.listdir(work))
    # The sound library keeps its own files there; the shell keeps none.
    ours = [path for path in files_under(home) if "pavena" in path]
    check(ours == [], "written into the home folder: %r" % ours)


def focusables_are_named(session):
    fastest_speech(session)
    session.start()
    nameless = []

    def walk_dialog(open_keys, title, tabs):
        session.focus(session.window)
        session.keys(*open_keys)
        session.wait_dialog(title)
        for _ in range(tabs):
            focused = session.find(session.accessible,
                                   lambda node: node.getState().contains(pyatspi.STATE_FOCUSED))
            if focused is None or not focused.name.strip():
                nameless.append("%s: %s" % (title, focused.getRoleName() if focused else "?"))
            session.keys("Tab")

    walk_dialog(["ctrl+e"], "Nastavení prostředí", 3)
    session.keys("Escape")
    walk_dialog(["ctrl+h"], "Nastavení hlasu", 6)
    session.keys("Escape")
    walk_dialog(["ctrl+d"], "Nastavení zvuků", 5)
    session.keys("Escape")
    walk_dialog(["ctrl+o"], "Otevřít program", 3)
    session.keys("Escape")
    # The data-entry dialog of a run: Tab goes round to the exit button, which ends it all.
    walk_dialog(["ctrl+s"], "Vlož data", 5)
    session.keys("Return")
    session.ended("the exit button")
    check(not nameless, "controls without a name: %r" % nameless)


def focused(session):
    return session.find(session.accessible,
                        lambda node: node.getState().contains(pyatspi.STATE_FOCUSED))


def press_button(session, name):
    """Presses the named button of the program's windows through the accessibility tree."""
    button = session.find(session.accessible, lambda node: node.getRole() ==
                          pyatspi.ROLE_PUSH_BUTTON and node.name == name)
    button.queryAction().doAction(0)


def focused_role(session):
    """The focused node's role (pyatspi.ROLE_...): compared as roles, whose names differ
    between releases of the accessibility toolkit ("push button" became "button")."""
    node = focused(session)
    return node.getRole() if node is not None else None


def focused_name(session):
    node = focused(session)
    return node.name if node is not None else None


def close_box(session, box):
    """Closes a message box with Enter, as a pupil does, and waits until it has gone."""
    session.focus(box)
    session.keys("Return")
    wait_until(lambda: box not in session.xdotool("search", "--onlyvisible", "--name",
                                                  "^pavena - ").split(), "the box to close")


def dismiss_start_message(session, containing):
    """A message box at start-up, before the main window shows: heard, then closed with Enter.
    The main window that follows becomes the session's window."""
    wait_until(lambda: any(containing in text for text in session.trace("message")),
               "the start-up message " + containing)
    box = wait_until(lambda: session.visible_window("^pavena - "), "the start-up message box")
    session.focus(box)
    session.keys("Return")
    session.window = wait_until(lambda: [window for window in session.xdotool(
        "search", "--onlyvisible", "--name", "^pavena - ").split() if window != box],
        "the main window after the message")[0]
    session.focus(session.window)


def first_moment(session):
    """Before the first Start: a start-up message is spoken, the sounds dialog and the about box
    speak (the box ending on its button), Left pressed quickly on the volume bar ends on the
    bar's number; then capitals typed quickly land and are echoed in the order typed."""
    os.remove(session.file("czech.ebt"))
    fastest_speech(session)
    session.start()
    wait_until(lambda: any("czech.ebt" in text for text in session.trace("speech")),
               "the start-up message spoken")
    dismiss_start_message(session, "czech.ebt")
    session.keys("ctrl+e")
    session.wait_dialog("Nastavení prostředí")
    wait_until(lambda: "Nastavení prostředí" in session.trace("speech"),
               "the environment dialog said")
    said = len(session.trace("speech"))
    session.keys("Down")
    wait_until(lambda: len(session.trace("speech")) > said, "the next language said")
    session.keys("Escape")
    wait_until(lambda: not session.visible_window("Nastavení prostředí"),
               "the environment dialog to close")
    session.focus(session.window)
    session.keys("ctrl+d")
    session.wait_dialog("Nastavení zvuků")
    wait_until(lambda: "Nastavení zvuků" in session.trace("speech"), "the sounds dialog said")
    session.keys("Tab", "Tab")
    time.sleep(0.3)
    session.xdotool("key", "--delay", "40", *["Left"] * 5)
    time.sleep(0.6)
    bar = session.find(session.accessible, lambda node: node.getRole() == pyatspi.ROLE_SLIDER)
    value = int(bar.queryValue().currentValue)
    check(value == 95, "the bar after five Left: %d" % value)
    check(session.trace("speech")[-1] == str(value),
          "the last number said: %r" % session.trace("speech")[-5:])
    session.keys("Escape")
    wait_until(lambda: not session.visible_window("Nastavení zvuků"), "the sounds dialog to close")
    session.focus(session.window)
    # Help, the third menu, and its one item, by keys as a pupil opens it.
    session.keys("alt")
    time.sleep(0.3)
    session.keys("Right", "Right", "Down", "Return")
    session.wait_dialog("O programu")
    wait_until(lambda: session.trace("speech")[-1:] == ["Ok"],
               "the about box to end on its button: %r" % session.trace("speech")[-4:])
    session.keys("Return")
    wait_until(lambda: not session.visible_window("O programu"), "the about box to close")
    session.focus(session.window)
    session.keys("ctrl+s")
    session.wait_dialog()
    time.sleep(0.5)
    session.xdotool("type", "--delay", "15", "XYZ")
    time.sleep(0.8)
    field = focused(session)
    text = field.queryText()
    check(text.getText(0, text.characterCount) == "XYZ",
          "the field: %r" % text.getText(0, text.characterCount))
    check(session.trace("speech")[-3:] == ["iks", "ypsilon", "zet"],
          "the echoes: %r" % session.trace("speech")[-3:])
    session.keys("Tab", "Tab", "Return")
    session.ended("the exit button")


def no_lockout(session):
    """A start without sound, where the braille keyboard is switched on and off, stores no
    choice of silence: the next start with sound speaks."""
    fastest_speech(session)
    with_sound = session.env
    session.env = dict(with_sound, ALSOFT_DRIVERS="nosuchbackend")
    session.start()
    dismiss_start_message(session, "zvukové zařízení")
    session.keys("ctrl+b")
    wait_until(lambda: "braillekeys=1" in read_ini(session), "braille keys stored")
    session.keys("ctrl+b")
    wait_until(lambda: "braillekeys=0" in read_ini(session), "braille keys off stored")
    # Without sound nothing speaks, so the run's ways out are tried with sound below.
    session.keys("alt+F4")
    session.ended("Alt+F4")
    check("voiceallowed=1" in read_ini(session), "settings: %r" % read_ini(session))
    session.env = with_sound
    os.remove(session.file("trace.txt"))
    session.start()
    session.keys("ctrl+s")
    session.wait_dialog()
    check(session.trace("speech"), "the start with sound said nothing")
    session.keys("Tab", "Tab", "Return")
    session.ended("the exit button")


def system_voice_returns(session):
    """With "Use system voice": Alt+F4 while a line is spoken ends the program at once; Speech
    Dispatcher killed between runs is told in passing and the run goes on with the fallback;
    started again, it speaks again from the next Start, which says so."""
    session.open_desk(orca=False)
    write_lesson(session)
    with open(session.file("pavena.ini"), "w", encoding="cp1250") as ini:
        ini.write("[voice]\nvoiceallowed=1\nperson=Czech\nSAPI5=1\n")
    session.start()
    session.keys("ctrl+s")
    wait_until(lambda: session.trace("queued"), "the first line queued for the service")
    time.sleep(3)
    check("hotovo" not in session.trace("speech"), "the drill's first lines were over in 3 s")
    session.keys("alt+F4")
    session.ended("Alt+F4 while the system voice speaks", timeout=5)
    with open(session.file("pavena.ini"), "a", encoding="cp1250") as ini:
        ini.write("speed=450\n")
    session.start("lesson.bas")
    session.keys("ctrl+s")
    wait_until(lambda: "hotovo" in session.screen()[3], "the first run's end")
    wait_until(lambda: session.trace("speech")[-1:] == ["hotovo"], "the first run said")
    # The run ends once its last word has been heard; Ctrl+S before that is a key of the run.
    time.sleep(1.5)
    queued = len(session.trace("queued"))
    session.desk.kill_speechd()
    session.keys("ctrl+s")
    wait_until(lambda: session.trace("service") == ["lost"], "the service found lost", timeout=30)
    wait_until(lambda: len(session.trace("notice")) == 1, "the loss told")
    wait_until(lambda: session.trace("speech")[-1:] == ["hotovo"] and
               session.trace("speech").count("hotovo") == 2, "the second run to its end")
    time.sleep(1.5)
    check(session.app.poll() is None, "the program ended")
    session.desk.start_speechd()
    session.keys("ctrl+s")
    wait_until(lambda: session.trace("service") == ["lost", "back"], "the service back")
    wait_until(lambda: len(session.trace("queued")) > queued + 2, "speech through the service")
    check(len(session.trace("notice")) == 2, "notices: %r" % session.trace("notice"))
    ways_out(session)


def sound_server_returns(session):
    """The sound server killed while a lesson speaks and started again: the lines that cannot
    be heard still take their time, and within 2 s of the server's return the program sounds
    again and says once that the sound was lost."""
    session.open_desk(orca=False)
    with open(session.file("lesson.bas"), "w", encoding="utf-8") as lesson:
        lesson.write("10 FOR i = 1 TO 4\n20 PRINT \"Toto je dlouhý řádek číslo \"; i\n"
                     "30 NEXT i\n")
    session.start("lesson.bas")
    wait_until(lambda: session.trace("sound:device"), "the sound opened")
    session.keys("ctrl+s")
    wait_until(lambda: any("číslo" in text for text in session.trace("speech")),
               "the first line spoken")
    session.desk.kill_pulse()
    wait_until(lambda: session.trace("sound:output") == ["lost"], "the loss noticed", timeout=5)
    wait_until(lambda: "hotovo" in session.trace("speech"), "the run's end", timeout=30)
    lines = [at for at, text in session.timed_trace("speech") if "řádek číslo" in text]
    gaps = [later - earlier for earlier, later in zip(lines, lines[1:])]
    check(len(lines) == 4 and min(gaps) >= 1000,
          "each line took its time though unheard: gaps %r ms" % gaps)
    time.sleep(1)
    returned = time.monotonic()
    session.desk.start_pulse()
    session.desk.record("-again")
    wait_until(lambda: session.trace("sound:output") == ["lost", "back"], "the sound back",
               timeout=5)
    wait_until(lambda: len(session.trace("notice")) == 1, "the loss told")
    took = time.monotonic() - returned
    check(took < 2.5, "back %.1f s after the server" % took)
    check(session.trace("notice")[0].startswith("Zvuk se na chvíli ztratil"),
          "notice: %r" % session.trace("notice"))
    session.keys("ctrl+s")
    wait_until(lambda: session.trace("speech").count("hotovo") == 2, "the second run's end",
               timeout=30)
    time.sleep(1)
    session.desk.stop_recordings()
    heard = sum(session.desk.recordings["shell"].loudness()) * 0.01
    check(heard > 3, "the notice and the second run heard: %.1f s" % heard)
    check(len(session.trace("notice")) == 1, "notices: %r" % session.trace("notice"))
    ways_out(session)


def write_settings(session, text, mode=None):
    with open(session.file("pavena.ini"), "w", encoding="cp1250") as ini:
        ini.write(text)
    if mode is not None:
        os.chmod(session.file("pavena.ini"), mode)


def heard_since(session, since):
    """Seconds the shell's own sink sounded since the monotonic time since."""
    recording = session.desk.recordings["shell"]
    first = max(0, int((since - recording.started) / 0.01))
    return sum(recording.loudness()[first:]) * 0.01


def drill_speaks(session):
    said = len(session.trace("speech"))
    session.keys("ctrl+s")
    wait_until(lambda: any(text.startswith("tento program") for text in
                           session.trace("speech")[said:]), "the drill's first line")


def voice_not_installed(session):
    """Settings from another machine name a voice that is not installed: the shell says so,
    speaks the drill in the first Czech voice, and keeps the stored name."""
    write_settings(session, "[voice]\nvoiceallowed=1\nperson=Zuzana\nspeed=450\n")
    session.start()
    dismiss_start_message(session, "Zuzana")
    check(any("Zuzana" in text for text in session.trace("speech")),
          "the missing voice unspoken: %r" % session.trace("speech"))
    drill_speaks(session)
    check("person=Zuzana" in read_ini(session), "settings: %r" % read_ini(session))


def unwritable_first_start(session):
    """The first start of an installed shell whose settings and data folders cannot be made
    (files stand where ~/.config/pavena and ~/.local/share/pavena should be): each is told once,
    spoken by the folder's name, the drill speaks all the same, and no file that would have gone
    into them is told again, neither a setting changed nor the memory kept at the end."""
    prefix = session.file("prefix")
    subprocess.run(["cmake", "--install", BUILD, "--prefix", prefix], check=True,
                   stdout=subprocess.DEVNULL)
    home = fresh_home(session)
    for folder in (".config", ".local/share"):
        os.makedirs(os.path.join(home, folder))
        with open(os.path.join(home, folder, "pavena"), "w") as blocking:
            blocking.write("not a folder\n")
    work = session.file("work")
    os.makedirs(work)
    session.start(executable=os.path.join(prefix, "bin", "pavena"), cwd=work)
    # The boxes come one after the other before the main window shows.
    for number in range(2):
        wait_until(lambda: len(session.trace("message")) > number, "message %d" % (number + 1))
        box = wait_until(lambda: session.visible_window("^pavena - "), "box %d" % (number + 1))
        close_box(session, box)
    session.window = wait_until(lambda: session.visible_window("^pavena - "), "the main window")
    session.focus(session.window)
    spoken = [text for text in session.trace("speech") if "složku nelze vytvořit" in text]
    check(len(spoken) == 2 and all(text.startswith("pavena: ") for text in spoken),
          "the failures spoken: %r" % spoken)
    drill_speaks(session)
    session.keys("ctrl+b")
    time.sleep(0.5)
    told = session.trace("message")
    check(len(told) == 2 and any(".config/pavena:" in text for text in told) and
          any(".local/share/pavena:" in text for text in told), "messages: %r" % told)


def settings_folder(session):
    """A folder where the settings file should be: told at start and spoken; Alt+F4 while that
    box is open ends the shell; started again, Start speaks and no other box follows."""
    os.mkdir(session.file("pavena.ini"))
    session.start()
    wait_until(lambda: any("pavena.ini" in text for text in session.trace("speech")),
               "the folder told aloud")
    box = wait_until(lambda: session.visible_window("^pavena - "), "the message box")
    session.focus(box)
    session.keys("alt+F4")
    session.ended("Alt+F4 while a box is open", timeout=5)
    session.start()
    dismiss_start_message(session, "pavena.ini")
    drill_speaks(session)
    session.keys("Escape", "Escape")
    wait_until(lambda: "hotovo" in session.trace("speech"), "the run stopped")
    session.keys("ctrl+b")
    time.sleep(0.5)
    drill_speaks(session)
    check(len(session.trace("message")) == 2, "messages: %r" % session.trace("message"))


def readonly_settings_beside_reader(session):
    """A read-only settings file that says a screen reader runs: the notice cannot be stored,
    which is told once, however often the main window is activated again."""
    session.open_desk(orca=False)
    write_settings(session, "[voice]\nvoiceallowed=1\nperson=Czech\nspeed=450\n"
                   "[environment]\nscreenreader=on\n", mode=0o444)
    session.start()
    dismiss_start_message(session, "pavena.ini")
    for _ in range(3):
        session.keys("ctrl+d")
        session.wait_dialog("Nastavení zvuků")
        press_button(session, "Zrušit")
        wait_until(lambda: not session.visible_window("Nastavení zvuků"), "the dialog to close")
        session.focus(session.window)
        time.sleep(0.3)
    told = [text for text in session.trace("message") if "pavena.ini" in text]
    check(len(told) == 1, "messages: %r" % session.trace("message"))


def system_voice(session, speed=""):
    write_settings(session, "[voice]\nvoiceallowed=1\nperson=Czech\n%sSAPI5=1\n" % speed)


def speechd_never_answers(session):
    """Speech Dispatcher that takes the connection and never answers: the window goes on at
    once, and after the time allowed for connecting eSpeak NG says the drill, told once."""
    session.open_desk(orca=False)
    session.desk.freeze_speechd()
    system_voice(session, "speed=450\n")
    with open(session.file("lesson.bas"), "w", encoding="utf-8") as lesson:
        lesson.write("10 FOR i = 1 TO 20\n20 PRINT \"Toto je dlouhý řádek číslo \"; i\n"
                     "30 NEXT i\n")
    session.start("lesson.bas")
    pressed = time.monotonic()
    session.keys("ctrl+s")
    # The window answers while the service does not.
    wait_until(lambda: session.screen()[0].startswith("Toto je dlouhý"), "the first line shown",
               timeout=2)
    wait_until(lambda: session.trace("service") == ["unavailable"], "the service given up",
               timeout=10)
    print("given up %.1f s after Start" % (time.monotonic() - pressed))
    # Told once, in a box that is spoken; the lesson goes on when it is closed.
    box = wait_until(lambda: [window for window in session.xdotool(
        "search", "--onlyvisible", "--name", "^pavena - ").split() if window != session.window],
        "the box telling of the service")[0]
    session.focus(box)
    session.keys("Return")
    closed = time.monotonic()
    session.focus(session.window)
    wait_until(lambda: heard_since(session, closed) > 1.0, "the lesson heard from eSpeak NG")


def speechd_killed_mid_word(session):
    """Speech Dispatcher killed in the middle of a line: the loss is noticed within a second,
    told once, and eSpeak NG says the line again and goes on."""
    session.open_desk(orca=False)
    system_voice(session)
    session.start()
    session.keys("ctrl+s")
    wait_until(lambda: session.trace("queued"), "the first line given to the service")
    time.sleep(0.5)
    killed = time.monotonic()
    session.desk.kill_speechd()
    wait_until(lambda: session.trace("service") == ["lost"], "the loss noticed", timeout=5)
    took = time.monotonic() - killed
    check(took < 1.5, "the loss noticed %.1f s after the kill" % took)
    wait_until(lambda: heard_since(session, killed) > 1.0, "the line heard from eSpeak NG")
    check(len(session.trace("notice")) == 1, "notices: %r" % session.trace("notice"))


def speechd_never_ends(session):
    """Speech Dispatcher that takes a message and never ends it (its sound server is gone):
    Escape twice stops the run at once; the run's last word is given up after its allowed time
    and eSpeak NG says it, told once."""
    session.open_desk(orca=False)
    session.desk.kill_speechd()
    session.desk.start_speechd(audio=False)
    system_voice(session, "speed=450\n")
    session.start()
    session.keys("ctrl+s")
    wait_until(lambda: session.trace("queued"), "the first line given to the service")
    time.sleep(1)
    pressed = time.monotonic()
    session.keys("Escape", "Escape")
    wait_until(lambda: "hotovo" in session.trace("speech"), "Escape twice to stop the run",
               timeout=2)
    wait_until(lambda: session.trace("service") == ["lost"], "the last word given up",
               timeout=15)
    wait_until(lambda: heard_since(session, pressed) > 1.0, "the loss and the word heard")
    check(len(session.trace("notice")) == 1, "notices: %r" % session.trace("notice"))


def keys_after_the_end(session):
    """Once a program has ended, every key is the shell's, also while the end word is still
    heard and right after Escape twice: a shortcut opens its dialog, Up opens the review and
    the Start after it runs, and a Start half a second after a stop runs again."""
    fastest_speech(session)
    write_lesson(session)
    session.start("lesson.bas")
    session.keys("ctrl+s")
    wait_until(lambda: "hotovo" in session.trace("speech"), "the end word")
    session.keys("ctrl+d")
    session.wait_dialog("Nastavení zvuků")
    press_button(session, "Zrušit")
    wait_until(lambda: not session.visible_window("Nastavení zvuků"), "the dialog to close")
    session.focus(session.window)
    session.keys("ctrl+s")
    wait_until(lambda: session.trace("speech").count("hotovo") == 2, "the second end word")
    session.keys("Up")
    review = wait_until(lambda: session.visible_window("Obrazovka"), "the review")
    session.focus(review)
    session.keys("Escape")
    wait_until(lambda: not session.visible_window("Obrazovka"), "the review to close")
    session.focus(session.window)
    session.keys("ctrl+s")
    wait_until(lambda: session.trace("speech").count("hotovo") == 3, "the run after the review")
    with open(session.file("lesson.bas"), "w", encoding="utf-8") as lesson:
        lesson.write("10 PRINT \"Tento řádek se opakuje stále dokola.\"\n20 GOTO 10\n")
    for stop in range(2):
        said = len(session.trace("speech"))
        session.keys("ctrl+s")
        wait_until(lambda: session.trace("speech")[said:].count(
            "Tento řádek se opakuje stále dokola.") > 1, "the run %d" % (stop + 1))
        ends = session.trace("speech").count("hotovo")
        session.keys("Escape", "Escape")
        wait_until(lambda: session.trace("speech").count("hotovo") > ends, "the stop")
        time.sleep(0.5)
    check(not [key for key in session.trace("key") if key in ("04", "13")],
          "shortcuts handed to an ended program: %r" % session.trace("key"))


# Said once, the first time the shell finds a screen reader.
NOTICE = "Běží čtečka obrazovky: okna čte ona, program čte, co píše BASIC."


def beside_screen_reader(session, orca):
    """The same actions with Orca running and without: the drill's first lines heard whole
    start after start, Enter to the next line heard, Alt opening the menu every time, a dialog
    announced by one voice only, and the two sinks (the program's own sound, the speech service)
    never sounding together for long. The recordings are read once they are complete."""
    session.open_desk(orca=orca)
    fastest_speech(session)
    starts = []

    def fresh_start():
        if os.path.exists(session.file("trace.txt")):
            os.remove(session.file("trace.txt"))
        session.start()

    def answer_field_focused():
        session.wait_dialog()
        # As a pupil does: waits to hear where the focus is before typing.
        wait_until(lambda: focused_name(session) == "Vlož data", "the answer field's focus")
        time.sleep(0.5)

    for start in range(int(os.environ.get("PAVENA_E2E_STARTS", "3"))):
        starts.append(time.monotonic())
        fresh_start()
        if orca:
            wait_until(lambda: any("Překladač Pavena Basicu" in text
                                   for text in session.desk.orca_said()), "Orca to say the window")
            time.sleep(1.0)
        session.keys("ctrl+s")
        answer_field_focused()
        spoken = session.trace("speech")
        first = "tento program ti bude zadávat různé příklady a tvým úkolem je vypočítat je."
        check(first in spoken and spoken[spoken.index(first) + 1:][:1] ==
              ["při dělení zaokrouhluj výsledky na jednotky."],
              "start %d: the first lines: %r" % (start, spoken[:3]))
        if orca:
            check(all(kind == "speech:system" for kind in session.trace_kinds("speech")),
                  "start %d: the program spoke beside the speech service" % start)
        # Typing cuts what is still being said, by design: nothing is cut before but the notice
        # that a screen reader was found, which any key ends.
        cut = [text for text in session.trace("cut") if text != NOTICE]
        check(not cut, "start %d: lines cut: %r" % (start, cut))
        if orca and start == 0:
            check(NOTICE in session.trace("speech"),
                  "the notice was not given: %r" % session.trace("speech")[:3])
        orca_before = len(session.desk.orca_said()) if orca else 0
        session.type("1")
        time.sleep(0.5)
        # Each key once: the shell's echo, and Orca's left to the shell for this program.
        check(session.trace("speech").count("jedna") == 1,
              "start %d: the echo of 1: %r" % (start, session.trace("speech")[-3:]))
        if orca:
            echoed = [text for text in session.desk.orca_said()[orca_before:]
                      if text.strip() == "1"]
            check(not echoed, "start %d: Orca echoed the key too" % start)
        session.keys("Return")
        wait_until(lambda: "kolik chceš příkladů?" in session.trace("speech"), "the next line")
        answer_field_focused()
        session.keys("alt+F4")
        session.ended("Alt+F4 in the answer dialog")
        session.app = None
    starts.append(time.monotonic())
    fresh_start()
    time.sleep(2.0 if orca else 0.5)
    for attempt in range(10):
        session.keys("alt")
        menus = (pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU)
        wait_until(lambda: focused_role(session) in menus,
                   "Alt %d to open the menu" % (attempt + 1), timeout=3)
        session.keys("Escape")
        wait_until(lambda: focused_role(session) == pyatspi.ROLE_TEXT,
                   "Escape %d to leave the menu" % (attempt + 1), timeout=3)
    # A dialog: its caption is said by one voice.
    said = dialog_said_by(session, 0)
    check(said == ("Orca" if orca else "the shell"), "the dialog was said by %s" % said)
    session.keys("alt+F4")
    session.ended("Alt+F4 in the main window")
    starts.append(time.monotonic())

    session.desk.stop_recordings()
    overlaps = [session.desk.overlaps(begin, end) for begin, end in zip(starts, starts[1:])]
    print("both sinks sounding, per start (s): %s" % overlaps)
    check(max(overlaps) <= 0.05, "both sinks sounded together: %r" % overlaps)


def reader_state(session):
    """The shell's last word on whether a screen reader runs beside it, with its time."""
    entries = [(at, text) for at, text in session.timed_trace("screen reader")]
    return entries[-1] if entries else (None, None)


def dialog_said_by(session, orca_before):
    """Opens the sounds dialog, and tells who said its caption: Orca, the shell, both or
    nobody. Orca's words are counted from orca_before on."""
    before = len(session.trace("speech"))
    session.focus(session.window)
    session.keys("ctrl+d")
    session.wait_dialog("Nastavení zvuků")
    time.sleep(3.0)
    by_orca = any(text.startswith("Nastavení zvuků")
                  for text in session.desk.orca_said()[orca_before:])
    by_shell = any(text.startswith("Nastavení zvuků")
                   for text in session.trace("speech")[before:])
    press_button(session, "Zrušit")
    wait_until(lambda: not session.visible_window("Nastavení zvuků"), "the dialog to close")
    session.focus(session.window)
    return {(True, False): "Orca", (False, True): "the shell", (True, True): "both",
            (False, False): "nobody"}[(by_orca, by_shell)]


def noticed_within(session, change, state, what):
    """Makes the change to the desktop and checks that the shell finds the reader's new state
    ("beside", "none") within 2 s of it."""
    change()
    began = time.monotonic()
    wait_until(lambda: reader_state(session)[1] == state, what + " to be noticed", timeout=5)
    took = time.monotonic() - began
    print("%s noticed %.2f s after" % (what, took))
    check(took <= 2.0, "%s noticed only %.2f s after" % (what, took))


def reader_comes_and_goes(session):
    """Orca started and quit while the shell runs is noticed at once, from the registry's own
    reports, and the next dialog is said by one voice: Orca's, then the shell's. An Orca of
    this user on another desktop, and the desktop's switch left on without a reader, change
    nothing."""
    session.open_desk(orca=False)
    fastest_speech(session)
    line = "Tento řádek se opakuje stále dokola."
    with open(session.file("lesson.bas"), "w", encoding="utf-8") as lesson:
        lesson.write("10 PRINT \"%s\"\n20 GOTO 10\n" % line)
    session.start("lesson.bas")
    wait_until(lambda: reader_state(session)[1] == "none", "the shell to find no reader")
    session.keys("ctrl+s")
    wait_until(lambda: line in session.trace("speech"), "the run to speak")
    # Orca comes during the run.
    noticed_within(session, session.desk.start_orca, "beside",
                   "Orca's start (from its first words)")
    session.focus(session.window)
    session.keys("Escape", "Escape")
    wait_until(lambda: "hotovo" in session.trace("speech"), "Escape twice to stop the run")
    said = dialog_said_by(session, 0)
    check(said == "Orca", "with Orca come, the dialog was said by %s" % said)
    # Orca goes.
    orca_said = len(session.desk.orca_said())
    noticed_within(session, session.desk.stop_orca, "none", "Orca's end")
    said = dialog_said_by(session, orca_said)
    check(said == "the shell", "with Orca gone, the dialog was said by %s" % said)
    # Orca comes again and crashes.
    session.desk.start_orca()
    wait_until(lambda: reader_state(session)[1] == "beside", "Orca to be noticed again",
               timeout=5)
    noticed_within(session, session.desk.kill_orca, "none", "Orca's crash")
    orca_said = len(session.desk.orca_said())
    # An Orca of this user on another display: a process of that name, another desktop's
    # environment.
    stranger = os.path.join(session.folder, "elsewhere", "orca")
    os.makedirs(os.path.dirname(stranger))
    shutil.copy2("/bin/sleep", stranger)
    other = subprocess.Popen([stranger, "600"], env=dict(
        session.env, DISPLAY=":97", DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent"))
    try:
        said = dialog_said_by(session, orca_said)
        check(said == "the shell", "beside another desktop's Orca, the dialog was said by %s" %
              said)
        check(reader_state(session)[1] == "none", "another desktop's Orca counted as this one's")
    finally:
        other.kill()
        other.wait()
    # The switch left on without a reader, at the next start.
    session.desk.set_reader_switch(True)
    ways_out(session)
    session.start()
    wait_until(lambda: reader_state(session)[1] is not None, "the shell's first finding")
    check(reader_state(session)[1] == "none", "the stored switch counted as a reader")
    said = dialog_said_by(session, orca_said)
    check(said == "the shell", "with the switch left on, the dialog was said by %s" % said)
    ways_out(session)
    session.start()


def orca_echoes_keys(session, echo=True):
    """Each typed key and each character Backspace takes back is heard once beside Orca, with
    Orca's key echo as it comes (on: Orca says the keys) and switched off for this program (the
    shell says them); the character Backspace takes back is Orca's either way."""
    session.open_desk(orca=False)
    session.desk.start_orca(key_echo_here=echo)
    fastest_speech(session)
    session.start()
    session.keys("ctrl+s")
    session.wait_dialog()
    wait_until(lambda: focused_name(session) == "Vlož data", "the answer field's focus")
    time.sleep(1.0)
    orca_before = len(session.desk.orca_said())
    said_before = len(session.trace("speech"))
    session.type("1")
    time.sleep(1.0)
    session.type("2")
    time.sleep(1.0)
    session.keys("BackSpace")
    time.sleep(1.5)
    session.keys("BackSpace")
    time.sleep(1.5)
    by_orca = [text.strip() for text in session.desk.orca_said()[orca_before:]]
    by_shell = session.trace("speech")[said_before:]
    print("Orca said %r, the shell %r" % (by_orca, by_shell))
    # 1 and 2 typed, then both taken back, the field left empty: each heard twice, once typed
    # and once taken back, each time by one of the two.
    check(by_orca.count("1") + by_shell.count("jedna") == 2 and
          by_orca.count("2") + by_shell.count("dva") == 2,
          "typed keys not heard once each: Orca %r, the shell %r" % (by_orca, by_shell))
    session.keys("alt+F4")
    session.ended("Alt+F4 in the answer dialog")


def dialogs_beside_orca(session):
    """Beside Orca, the voice dialog's chosen voice is heard on opening, and the review is heard
    once: Orca says its name as it opens, the shell reads its lines, and neither says again
    what the other said."""
    session.open_desk(orca=True)
    fastest_speech(session)
    session.start()
    wait_until(lambda: any("Překladač Pavena Basicu" in text
                           for text in session.desk.orca_said()), "Orca to say the window")
    time.sleep(1.0)
    orca_before = len(session.desk.orca_said())
    session.keys("ctrl+h")
    session.wait_dialog("Nastavení hlasu")
    time.sleep(10.0)
    chosen = session.find(session.accessible, lambda node: node.getRole() ==
                          pyatspi.ROLE_LIST_ITEM and node.getState().contains(
                              pyatspi.STATE_SELECTED))
    heard = session.desk.orca_said()[orca_before:]
    print("the voice dialog: Orca said %r" % heard)
    check(chosen is not None and any(chosen.name in text for text in heard),
          "the chosen voice %r was not heard: %r" % (chosen and chosen.name, heard))
    session.keys("Escape")
    wait_until(lambda: not session.visible_window("Nastavení hlasu"), "the dialog to close")
    session.focus(session.window)
    session.keys("ctrl+s")
    session.wait_dialog()
    # The closed voice dialog's list still holds a focused item in the tree: Orca's words tell
    # that the answer field has the focus.
    wait_until(lambda: "Vlož data text." in session.desk.orca_said(), "the answer field's focus")
    time.sleep(1.0)
    orca_before = len(session.desk.orca_said())
    said_before = len(session.trace("speech"))
    session.keys("Up")
    review = wait_until(lambda: session.visible_window("Obrazovka"), "the review")
    time.sleep(8.0)
    by_orca = session.desk.orca_said()[orca_before:]
    by_shell = session.trace("speech")[said_before:]
    print("the review: Orca said %r, the shell %r" % (by_orca, by_shell))
    first = session.screen()[0].strip()
    heard = [text for text in by_orca + by_shell if text.strip()]
    named = sum(text.startswith("Obrazovka") for text in heard)
    check(named == 1, "the review's name heard %d times" % named)
    check(sum(first[:30] in text for text in heard) <= 1, "the first line heard more than once")
    session.focus(review)
    orca_before = len(session.desk.orca_said())
    said_before = len(session.trace("speech"))
    session.keys("Down")
    time.sleep(3.0)
    by_orca = session.desk.orca_said()[orca_before:]
    by_shell = session.trace("speech")[said_before:]
    print("Down in the review: Orca said %r, the shell %r" % (by_orca, by_shell))
    second = session.screen()[1].strip()
    heard = sum(second[:30] in text for text in by_orca + by_shell)
    check(heard == 1, "the second line heard %d times" % heard)
    session.keys("Escape")
    wait_until(lambda: not session.visible_window("Obrazovka"), "the review to close")
    session.wait_dialog()
    session.keys("alt+F4")
    session.ended("Alt+F4 in the answer dialog")


def braille_beside_orca(session):
    """Orca with its braille on and the shell share one display: while the shell's windows are
    active, its printed lines and its answer are on the display and the display's keys reach
    it, although Orca writes its focus texts to the same display."""
    display = BrailleDisplay(session)
    try:
        session.open_desk(orca=True)
        wait_until(lambda: session.desk.orca_brailles(), "Orca's braille on the display")
        fastest_speech(session)
        started = len(display.shown)
        session.start()
        session.keys("ctrl+s")
        session.wait_dialog()
        first = session.screen()[0].strip()
        wait_until(lambda: display.ever_shown(first[:40]), "the first line on the display")
        time.sleep(1.0)
        session.type("1")
        wait_until(lambda: display.showing("1 "), "the answer on the display", timeout=5)
        time.sleep(1.0)
        check(display.showing("1 "), "the answer left the display: %r" % display.shown[-3:])
        # From the shell's start on: its screen lines and its answer, or Orca's focus texts.
        lines = [line.strip()[:40] for line in session.screen() if line.strip()] + ["1"]
        shown = [text.strip() for text in display.shown[started:] if text.strip()]
        ours = [text for text in shown if any(line.startswith(text) for line in lines)]
        print("the display showed %d texts since the shell started, %d of them the shell's" %
              (len(shown), len(ours)))
        check(len(ours) == len(shown), "Orca's texts took the display: %r" % shown)
        display.press("LNUP")
        review = wait_until(lambda: session.visible_window("Obrazovka"), "the review by the "
                            "display's key")
        session.focus(review)
        session.keys("Escape")
        wait_until(lambda: not session.visible_window("Obrazovka"), "the review to close")
        session.wait_dialog()
        session.keys("alt+F4")
        session.ended("Alt+F4 in the answer dialog")
    finally:
        display.stop()


SCENARIOS = {
    "beside_orca": lambda session: beside_screen_reader(session, orca=True),
    "without_orca": lambda session: beside_screen_reader(session, orca=False),
    "reader_comes_and_goes": reader_comes_and_goes,
    "orca_echoes_keys": orca_echoes_keys,
    "dialogs_beside_orca": dialogs_beside_orca,
    "braille_beside_orca": braille_beside_orca,
    "orca_leaves_keys": lambda session: orca_echoes_keys(session, echo=False),
    "first_start": first_start,
    "first_moment": first_moment,
    "no_lockout": no_lockout,
    "system_voice_returns": system_voice_returns,
    "sound_server_returns": sound_server_returns,
    "whole_drill": whole_drill,
    "subtraction": subtraction,
    "own_program": own_program,
    "program_named_in_cp1250": program_named_in_cp1250,
    "program_from_menu": program_from_menu,
    "braille_display": braille_display,
    "typed_answer_is_heard": typed_answer_is_heard,
    "screen_review": screen_review,
    "sounds_choice_is_kept": sounds_choice_is_kept,
    "braille_switch": braille_switch,
    "exits": exits,
    "language": language,
    "focusables_are_named": focusables_are_named,
    "installed": installed,
    "portable": portable,
    "voice_not_installed": voice_not_installed,
    "unwritable_first_start": unwritable_first_start,
    "settings_folder": settings_folder,
    "readonly_settings_beside_reader": readonly_settings_beside_reader,
    "speechd_never_answers": speechd_never_answers,
    "speechd_killed_mid_word": speechd_killed_mid_word,
    "speechd_never_ends": speechd_never_ends,
    "keys_after_the_end": keys_after_the_end,
    "environment_cancel": environment_cancel,
    "system_voice_switch": system_voice_switch,
    "damaged_teacher_table": damaged_teacher_table,
    "type_ahead": type_ahead,
    "menus_spoken_cs": lambda session: menus_spoken(session, "cs"),
    "menus_spoken_en": lambda session: menus_spoken(session, "en"),
}


def main():
    session = Session()
    started = time.monotonic()
    try:
        SCENARIOS[SCENARIO](session)
        if session.app is not None and session.app.poll() is None:
            ways_out(session)
        if os.environ.get("PAVENA_E2E_KEEP"):
            session.keep()
    except Exception as error:
        session.keep()
        print("FAILED %s: %s (kept in %s)" % (SCENARIO, error, KEEP))
        return 1
    finally:
        session.close()
    print("passed %s in %.1f s" % (SCENARIO, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
