"""What scripts/measure-idle and scripts/compare share: Netzwach started in a pseudo-terminal
that answers its cursor query as a terminal would, and its temp file followed through inotify,
which times each change of the minute stamp against the moment the rounded clock showed it."""
import ctypes
import datetime
import fcntl
import os
import pty
import struct
import subprocess
import sys
import termios
import time

IN_MODIFY = 0x02
IN_CLOSE_WRITE = 0x08
IN_MOVED_TO = 0x80
TEMP_FILE = "NETZWACH.TMP"
REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CURSOR_QUERY = b"\x1b[6n"
CURSOR_ANSWER = b"\x1b[5;1R"


def release_build():
    """The Release build in build-release (no tests), made or brought up to date."""
    build = os.path.join(REPO, "build-release")
    subprocess.run(["cmake", "-S", REPO, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DBUILD_TESTING=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "netzwach", "netzwach-cmd"],
                   check=True, stdout=subprocess.DEVNULL)
    return build


def program_environment(drive_a):
    """This environment with drive A: mapped, and without COMSPEC: the bundled interpreter runs."""
    env = {k: v for k, v in os.environ.items() if k != "COMSPEC"}
    env.update({"NETZWACH_DRIVE_A": drive_a, "TERM": "xterm"})
    return env


def start_in_terminal(program, directory, env, in_child=None):
    """Starts `program` in `directory` in a new 80 x 25 pseudo-terminal: (pid, master)."""
    pid, master = pty.fork()
    if pid == 0:
        if in_child:
            in_child()
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.chdir(directory)
        os.execve(program, [program], env)
    return pid, master


def serve_terminal(master):
    """Reads what the program wrote and answers its cursor query; None once the terminal is gone."""
    try:
        output = os.read(master, 65536)
    except OSError:
        return None
    if CURSOR_QUERY in output:
        os.write(master, CURSOR_ANSWER)
    return output


def inotify_watch(directory):
    libc = ctypes.CDLL(None, use_errno=True)
    fd = libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
    mask = IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO
    if fd < 0 or libc.inotify_add_watch(fd, directory.encode(), mask) < 0:
        sys.exit("inotify is not available")
    return fd


def inotify_events(fd):
    """The (mask, name) of every event waiting on the watch."""
    events = []
    try:
        data = os.read(fd, 65536)
    except BlockingIOError:
        return events
    offset = 0
    while offset < len(data):
        _, mask, _, length = struct.unpack_from("iIII", data, offset)
        events.append((mask, data[offset + 16:offset + 16 + length].rstrip(b"\0").decode()))
        offset += 16 + length
    return events


def read_stamp(directory):
    try:
        with open(os.path.join(directory, TEMP_FILE)) as temp:
            return temp.read().strip()
    except OSError:
        return ""


def change_moment(stamp):
    """The instant at which the rounded clock first showed the minute `stamp` names."""
    return datetime.datetime.strptime(stamp, "%m-%d-%Y %H:%M").timestamp() - 0.5


def proc_status(pid, key):
    """A number of /proc/PID/status (VmHWM, voluntary_ctxt_switches), or None."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


class StampFollower:
    """Follows the temp file of one directory: how long after each change of the minute the file
    held the new stamp (written, not yet synced) and when it was synced and closed."""

    def __init__(self, directory):
        self.directory = directory
        self.watch = inotify_watch(directory)
        self.last_stamp = None
        self.held = {}  # stamp: ms after the change when the file first held it
        self.latencies = []  # (stamp, held ms or None, closed ms)
        self.closes = 0  # closes of the temp file with a stamp in it, start-up's included

    def take(self, counting=True):
        """Takes the waiting events; with `counting` a change closed now is kept in latencies.
        Gives the number of closes among them."""
        closes = 0
        for mask, name in inotify_events(self.watch):
            if name != TEMP_FILE:
                continue
            seen = time.time()
            stamp = read_stamp(self.directory)
            if stamp and mask & IN_CLOSE_WRITE:
                closes += 1
            # The start-up's own writes of the first minute are no change of the minute.
            if not stamp or self.last_stamp is None or stamp == self.last_stamp:
                self.last_stamp = stamp or self.last_stamp
                continue
            if mask & IN_MODIFY and stamp not in self.held:
                self.held[stamp] = (seen - change_moment(stamp)) * 1000.0
            if mask & IN_CLOSE_WRITE:
                if counting:
                    self.latencies.append(
                        (stamp, self.held.get(stamp), (seen - change_moment(stamp)) * 1000.0))
                self.last_stamp = stamp
        self.closes += closes
        return closes

    def close(self):
        os.close(self.watch)
