"""One frame per user session, with the real program on the offscreen platform: a later start
hands its archive to the running frame and ends at once; --new-instance runs a frame of its
own; a socket left by a frame that was killed does not stop the next frame from taking over.
The frame tells which archives it opened through the recent list it keeps in its settings.

usage: session_test.py ARCWELL"""
import configparser
import os
import subprocess
import sys
import tempfile
import time
import zipfile

ARCWELL = os.path.abspath(sys.argv[1])


def wait_until(what, check, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if check():
            return
        time.sleep(0.05)
    sys.exit(f"FAIL: {what}")


def recent(config):
    """The recent archives the frames stored, most recent first."""
    parser = configparser.ConfigParser(interpolation=None)
    parser.read(os.path.join(config, "arcwell", "arcwell.conf"))
    files = parser.get("RecentArchives", "Files", fallback="")
    return [name.strip() for name in files.split(",") if name.strip()]


def main():
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        for name in ("XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"):
            env[name] = os.path.join(work, name)
            os.mkdir(env[name], 0o700)
        os.mkdir(os.path.join(work, "sub"))
        archives = {}
        for name in ("first", "second", "third"):
            archives[name] = os.path.join(work, "sub", name + ".zip")
            with zipfile.ZipFile(archives[name], "w") as z:
                z.writestr(name + ".txt", name)
        socket = os.path.join(env["XDG_RUNTIME_DIR"], "arcwell", "frame")
        frames = []

        def start(*arguments):
            frame = subprocess.Popen([ARCWELL, *arguments], env=env, cwd=work,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            frames.append(frame)
            return frame

        def hand(archive):
            """A later start with a path relative to its own folder; answers how long it ran."""
            began = time.monotonic()
            done = subprocess.run([ARCWELL, os.path.relpath(archive, work)], env=env, cwd=work,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
            if done.returncode != 0:
                sys.exit(f"FAIL: the later start ended with status {done.returncode}")
            return time.monotonic() - began

        try:
            first = start()
            wait_until("the first frame listens", lambda: os.path.exists(socket))
            took = hand(archives["first"])
            if took > 3:
                sys.exit(f"FAIL: the later start took {took:.1f} s")
            wait_until("the running frame opens the archive handed over",
                       lambda: recent(env["XDG_CONFIG_HOME"])[:1] == [archives["first"]])
            if first.poll() is not None:
                sys.exit("FAIL: the running frame ended")

            own = start("--new-instance", archives["second"])
            wait_until("--new-instance opens its archive in its own frame",
                       lambda: recent(env["XDG_CONFIG_HOME"])[:1] == [archives["second"]])
            time.sleep(0.5)
            if own.poll() is not None:
                sys.exit("FAIL: --new-instance ended instead of running a frame of its own")

            # A frame killed leaves its socket behind; the next frame replaces it and listens.
            for frame in (first, own):
                frame.kill()
                frame.wait()
            if not os.path.exists(socket):
                sys.exit("FAIL: no socket was left to replace")
            after = start()
            time.sleep(1)
            if after.poll() is not None:
                sys.exit("FAIL: a frame after a killed one did not start")
            hand(archives["third"])
            wait_until("the new frame takes over the session",
                       lambda: recent(env["XDG_CONFIG_HOME"])[:1] == [archives["third"]])
        finally:
            for frame in frames:
                if frame.poll() is None:
                    frame.kill()
                    frame.wait()
    print("ok")


main()
