#!/usr/bin/env python3
"""A Samba share on 127.0.0.1 and stations that reach it through GVFS, for tests of the data
layer's saves and readings on a file server.

    python3 smbshare.py [--stations N] -- COMMAND ARGS...

starts Debian's smbd with a configuration of its own (a guest share over a scratch folder; its
private, lock, state and cache folders in a temporary folder, no system configuration read or
written) on a free port of 127.0.0.1, then N stations (2 unless told): each a D-Bus session of
its own with gvfsd and gvfsd-fuse and its own XDG_RUNTIME_DIR, which mounts smb://127.0.0.1:PORT/
share with `gio mount` and so shows the share as a folder under XDG_RUNTIME_DIR/gvfs/. COMMAND
runs with SYMPTRA_STATION_1 … SYMPTRA_STATION_N naming each station's view of the share,
SYMPTRA_SHARE_FOLDER the folder that smbd serves, and SYMPTRA_SAMBA_CONTROL a command line that
takes "stop" or "start" to stop the server or start it again on the same port. Everything
started here is stopped afterwards, also when COMMAND fails or the test is interrupted.

Exit code: COMMAND's, or 77 with the reason on the output when the share cannot be set up here
(smbd needs root; no /dev/fuse; a package missing).
"""

import argparse
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77
SMBD = "/usr/sbin/smbd"
GVFSD = "/usr/libexec/gvfsd"
GVFSD_FUSE = "/usr/libexec/gvfsd-fuse"


class Unavailable(Exception):
    """The share cannot be set up on this machine: the test is skipped."""


def skip_unless_possible():
    for program in (SMBD, GVFSD, GVFSD_FUSE):
        if not os.access(program, os.X_OK):
            raise Unavailable(f"{program} is not installed (scripts/deps.sh --test)")
    for program in ("gio", "dbus-daemon", "dbus-send", "fusermount3"):
        if not shutil.which(program):
            raise Unavailable(f"{program} is not installed (scripts/deps.sh --test)")
    if os.geteuid() != 0:
        raise Unavailable("smbd serves a share only when started as root")
    if not os.access("/dev/fuse", os.R_OK | os.W_OK):
        raise Unavailable("/dev/fuse cannot be opened: GVFS cannot show the share as a folder")


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_until(what, check, seconds):
    deadline = time.monotonic() + seconds
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > deadline:
            raise RuntimeError(f"timed out waiting for {what}")
        time.sleep(0.05)


def end_with_harness():
    """In a child before it runs: ends it when the harness ends, also when the harness is killed
    (as CTest kills a test that overran its time) and its cleanup cannot run."""
    import ctypes
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)



def started_apart():
    """In a child of the harness that runs apart from it, with everything it starts."""
    end_with_harness()
    os.setsid()


def stop_group(process, seconds=5):
    """Stops a process started in a session of its own, and everything it started there."""
    if process is None or process.poll() is not None:
        return
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            return
        try:
            process.wait(seconds)
            return
        except subprocess.TimeoutExpired:
            continue


class Samba:
    def __init__(self, root):
        self.root = root
        self.share = os.path.join(root, "share")
        self.port = free_port()
        self.process = None
        for sub in ("share", "private", "lock", "state", "cache", "pid", "ncalrpc"):
            os.makedirs(os.path.join(root, sub), exist_ok=True)
        # Guests are the user nobody on the server: the folder is theirs to write.
        os.chmod(self.share, 0o777)
        self.config = os.path.join(root, "smb.conf")
        with open(self.config, "w") as f:
            f.write(self.configuration())

    def configuration(self):
        d = self.root
        return f"""[global]
  netbios name = SYMPTRATEST
  workgroup = WORKGROUP
  server role = standalone server
  map to guest = Bad User
  guest account = nobody
  smb ports = {self.port}
  interfaces = 127.0.0.1
  bind interfaces only = yes
  disable netbios = yes
  server min protocol = SMB2
  load printers = no
  printcap name = /dev/null
  disable spoolss = yes
  private dir = {d}/private
  binddns dir = {d}/private
  lock directory = {d}/lock
  state directory = {d}/state
  cache directory = {d}/cache
  pid directory = {d}/pid
  ncalrpc dir = {d}/ncalrpc
  log file = {d}/smbd.log
[share]
  path = {self.share}
  guest ok = yes
  guest only = yes
  read only = no
"""

    def listening(self):
        try:
            with socket.create_connection(("127.0.0.1", self.port), timeout=0.5):
                return True
        except OSError:
            return False

    def start(self):
        log = open(os.path.join(self.root, "smbd.out"), "ab")
        self.process = subprocess.Popen(
            [SMBD, "--foreground", "--no-process-group", "-s", self.config, "-d", "1"],
            stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
            preexec_fn=started_apart)
        try:
            wait_until("smbd to listen", lambda: self.process.poll() is not None or self.listening(), 20)
        except RuntimeError:
            pass
        if self.process.poll() is not None or not self.listening():
            with open(os.path.join(self.root, "smbd.out"), errors="replace") as f:
                raise Unavailable("smbd did not start: " + f.read()[-2000:])

    def stop(self):
        stop_group(self.process)
        self.process = None


class Station:
    """One desktop's session: D-Bus, gvfsd and gvfsd-fuse, and the share mounted there."""

    def __init__(self, root, name):
        self.runtime = os.path.join(root, f"station-{name}")
        os.makedirs(self.runtime, mode=0o700)
        self.env = dict(os.environ)
        self.env.update({
            "XDG_RUNTIME_DIR": self.runtime,
            # No volume monitors for disks, phones and cameras: the share is all a station needs.
            "GVFS_REMOTE_VOLUME_MONITOR_IGNORE": "1",
            "GIO_USE_VOLUME_MONITOR": "unix",
        })
        self.bus = None
        self.gvfsd = None
        self.fuse = None
        self.folder = None

    def start(self, url):
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1", "--nopidfile"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
            env=self.env, preexec_fn=started_apart)
        address = self.bus.stdout.readline().decode().strip()
        if not address:
            raise RuntimeError("dbus-daemon gave no address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        log = open(os.path.join(self.runtime, "gvfsd.log"), "ab")
        # gvfsd first, and gvfsd-fuse once gvfsd has its name on the bus: gvfsd-fuse would
        # otherwise have the bus start a second one, and wait for it until a timeout.
        self.gvfsd = subprocess.Popen([GVFSD, "--no-fuse"], env=self.env, stdout=log,
                                      stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                      preexec_fn=started_apart)
        wait_until("gvfsd on the bus", self.gvfsd_named, 20)
        mountpoint = os.path.join(self.runtime, "gvfs")
        os.makedirs(mountpoint)
        self.fuse = subprocess.Popen([GVFSD_FUSE, mountpoint, "-f"], env=self.env, stdout=log,
                                     stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                     preexec_fn=started_apart)
        wait_until("gvfsd-fuse", lambda: os.path.ismount(mountpoint), 20)
        mounted = subprocess.run(["gio", "mount", "-a", url], env=self.env, stdin=subprocess.DEVNULL,
                                 capture_output=True, text=True, timeout=60)
        if mounted.returncode != 0:
            raise RuntimeError(f"gio mount {url}: {mounted.stderr}")

        def shown():
            entries = [e for e in os.listdir(mountpoint) if e.startswith("smb-share:")]
            return entries[0] if entries else None

        self.folder = os.path.join(mountpoint, wait_until("the share under gvfs", shown, 20))

    def gvfsd_named(self):
        if self.gvfsd.poll() is not None:
            raise RuntimeError("gvfsd ended at start")
        answer = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.gtk.vfs.Daemon"], env=self.env, capture_output=True, text=True)
        return "boolean true" in answer.stdout

    def stop(self):
        if self.fuse is not None:
            subprocess.run(["fusermount3", "-u", "-z", os.path.join(self.runtime, "gvfs")],
                           capture_output=True)
        for process in (self.fuse, self.gvfsd, self.bus):
            stop_group(process)


def control_server(state, command):
    """The SYMPTRA_SAMBA_CONTROL command: stops or starts the harness's smbd."""
    with open(os.path.join(state, "harness.pid")) as f:
        harness = int(f.read())
    signum = signal.SIGUSR1 if command == "stop" else signal.SIGUSR2
    done = os.path.join(state, f"{command}.done")
    if os.path.exists(done):
        os.unlink(done)
    os.kill(harness, signum)
    wait_until(f"smbd {command}", lambda: os.path.exists(done), 30)
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--stations", type=int, default=2)
    parser.add_argument("--control", nargs=2, metavar=("STATE", "COMMAND"))
    parser.add_argument("command", nargs="*")
    args = parser.parse_args()
    if args.control:
        return control_server(*args.control)
    try:
        skip_unless_possible()
    except Unavailable as reason:
        print(f"skipped: {reason}")
        return SKIP

    root = tempfile.mkdtemp(prefix="symptra-share-")
    os.chmod(root, 0o755)
    samba = Samba(root)
    stations = []
    child = None

    def stop_server(*_):
        samba.stop()
        open(os.path.join(root, "stop.done"), "w").close()

    def start_server(*_):
        samba.start()
        open(os.path.join(root, "start.done"), "w").close()

    def interrupted(signum, _):
        raise KeyboardInterrupt(signum)

    signal.signal(signal.SIGTERM, interrupted)
    try:
        samba.start()
        url = f"smb://127.0.0.1:{samba.port}/share"
        env = dict(os.environ)
        for i in range(args.stations):
            station = Station(root, str(i + 1))
            stations.append(station)
            station.start(url)
            env[f"SYMPTRA_STATION_{i + 1}"] = station.folder
        with open(os.path.join(root, "harness.pid"), "w") as f:
            f.write(str(os.getpid()))
        signal.signal(signal.SIGUSR1, stop_server)
        signal.signal(signal.SIGUSR2, start_server)
        env["SYMPTRA_SHARE_FOLDER"] = samba.share
        env["SYMPTRA_SAMBA_CONTROL"] = f"{sys.executable} {os.path.abspath(__file__)} --control {root}"
        print(f"share {url} served from {samba.share}; stations: "
              + ", ".join(s.folder for s in stations), flush=True)
        child = subprocess.Popen(args.command, env=env, preexec_fn=end_with_harness)
        while True:
            try:
                return child.wait()
            except InterruptedError:
                continue
    except Unavailable as reason:
        print(f"skipped: {reason}")
        return SKIP
    finally:
        if child is not None and child.poll() is None:
            child.kill()
            child.wait()
        for station in stations:
            station.stop()
        samba.stop()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
