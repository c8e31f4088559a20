"""A printing system of the test's own: a CUPS scheduler whose configuration, spool, logs and
socket lie in a folder of its own, listening on that socket alone, so that it leaves the
machine's printing system alone and runs beside other tests' schedulers. Its queues print with
cups-pdf into folders of the test's choice. Programs reach it through CUPS_SERVER.

Needs root (cupsd runs its backends as root, and cups-pdf reads its settings from /etc/cups
only, where each queue gets a file of its own, removed at the end) and the Debian packages cups,
printer-driver-cups-pdf and poppler-utils.
"""

import os
import shutil
import subprocess
import tempfile
import uuid

from desktop import Started, wait_until

CUPS_PDF_CONFIG_FOLDER = "/etc/cups"
CUPS_PDF_PPD = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"
TOOLS = ("cupsd", "lpadmin", "lpstat", "pdftotext")


def missing():
    """What this machine lacks for a printing system of a test's own, or None."""
    lacking = [tool for tool in TOOLS if not shutil.which(tool)]
    lacking += [path for path in ("/usr/lib/cups/backend/cups-pdf", CUPS_PDF_PPD)
                if not os.path.exists(path)]
    if os.geteuid() != 0:
        lacking.append("root")
    return ", ".join(lacking) or None


class CupsServer(Started):
    """Use as a context manager; the scheduler, its folder and the queues' settings go with
    it."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="symptra-cups-")
        # The filters run as the lp user and must reach the spool inside.
        os.chmod(self.folder, 0o755)
        self.socket = os.path.join(self.folder, "cups.sock")
        self.env = dict(os.environ, CUPS_SERVER=self.socket)
        self._process = None
        self._queue_configs = []

    def _path(self, *parts):
        return os.path.join(self.folder, *parts)

    def _start(self):
        for name in ("etc", "spool", "spool/tmp", "cache", "state", "log"):
            os.makedirs(self._path(name), mode=0o755, exist_ok=True)
        with open(self._path("etc", "cupsd.conf"), "w") as conf:
            conf.write(f"""LogLevel warn
Listen {self.socket}
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
""")
        with open(self._path("etc", "cups-files.conf"), "w") as conf:
            conf.write(f"""ServerRoot {self._path("etc")}
RequestRoot {self._path("spool")}
TempDir {self._path("spool", "tmp")}
CacheDir {self._path("cache")}
StateDir {self._path("state")}
AccessLog {self._path("log", "access_log")}
ErrorLog {self._path("log", "error_log")}
PageLog {self._path("log", "page_log")}
SystemGroup root
""")
        self._process = subprocess.Popen(
            ["cupsd", "-f", "-c", self._path("etc", "cupsd.conf"), "-s",
             self._path("etc", "cups-files.conf")],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: self._process.poll() is not None or self.run(
            "lpstat", "-r", check=False).startswith("scheduler is running"),
            timeout=20, what="cupsd to start")
        if self._process.poll() is not None:
            raise RuntimeError("cupsd ended at once: " + self.log())

    def run(self, *command, check=True):
        result = subprocess.run(command, env=self.env, capture_output=True, text=True, timeout=30)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(command)} failed: {result.stderr.strip()}")
        return result.stdout

    def log(self):
        try:
            with open(self._path("log", "error_log"), encoding="utf-8", errors="replace") as log:
                return log.read()
        except OSError:
            return ""

    def add_pdf_queue(self, name, out_folder, default=False):
        """A queue that turns every job into a PDF file in out_folder."""
        instance = "symptra-" + uuid.uuid4().hex[:12]
        work = self._path("cups-pdf-" + instance)
        os.makedirs(work, mode=0o755)
        config = os.path.join(CUPS_PDF_CONFIG_FOLDER, f"cups-pdf-{instance}.conf")
        self._queue_configs.append(config)
        with open(config, "w") as conf:
            conf.write(f"Out {out_folder}\nSpool {work}/spool\nLog {work}\n"
                       f"AnonDirName {out_folder}\nGrp root\nLogType 3\n")
        self.run("lpadmin", "-p", name, "-E", "-v", f"cups-pdf:/{instance}", "-P", CUPS_PDF_PPD)
        if default:
            self.run("lpadmin", "-d", name)

    def close(self):
        if self._process and self._process.poll() is None:
            self._process.terminate()
            try:
                self._process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
        for config in self._queue_configs:
            try:
                os.remove(config)
            except FileNotFoundError:
                pass
        self._queue_configs.clear()
        shutil.rmtree(self.folder, ignore_errors=True)
