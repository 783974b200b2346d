"""Another local user for the real-window tests: made with useradd, runs a Python
snippet through runuser, and is removed again with everything it started.

    with other_user.OtherUser() as user:          # only as root; see available()
        helper = user.run(code, args)              # waits for the snippet's "ready" line
"""

import os
import select
import signal
import subprocess

import harness


def available():
    """None when another user can be made here, else the reason why not."""
    if os.geteuid() != 0:
        return "needs root to make another user (useradd, runuser)"
    for tool in ("useradd", "userdel", "runuser"):
        if not any(os.path.exists(os.path.join(d, tool)) for d in ("/usr/sbin", "/sbin", "/usr/bin")):
            return f"{tool} is not installed"
    return None


class OtherUser:
    def __init__(self):
        self.name = f"tovrin-t{os.getpid() % 100000}"
        self.processes = []

    def __enter__(self):
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", self.name],
                       check=True, capture_output=True, timeout=60)
        try:
            self.uid = int(subprocess.run(["id", "-u", self.name], check=True, capture_output=True, text=True,
                                          timeout=20).stdout)
        except BaseException:
            self.__exit__()
            raise
        return self

    def run(self, code, *args, timeout=20):
        """Starts `python3 -c code args…` as this user; returns once it prints a line
        ("ready"), with that line."""
        process = subprocess.Popen(["runuser", "-u", self.name, "--", "/usr/bin/python3", "-c", code, *args],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                   start_new_session=True, cwd="/")
        self.processes.append(process)
        if not select.select([process.stdout], [], [], timeout)[0]:
            raise harness.WaitTimeout(f"the other user's helper said nothing within {timeout}s")
        line = process.stdout.readline().strip()
        if not line:
            raise AssertionError(f"the other user's helper failed: {process.stderr.read()}")
        return line

    def __exit__(self, *exc):
        for process in self.processes:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            process.wait(timeout=10)
        subprocess.run(["userdel", "--force", self.name], capture_output=True, timeout=60)
        return False
