"""What the tests of faults share: a socket that takes every connection and
never says a word, and whether the program's lock is free."""
import contextlib
import fcntl
import os
import socket
import threading


def lock_is_free(windows):
    with open(os.path.join(windows, "numbrook.lock"), "w") as f:
        try:
            fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return True
        except BlockingIOError:
            return False


@contextlib.contextmanager
def never_answering(listener):
    """Accepts on the bound listener until the block ends; the connections
    taken, which are never answered."""
    listener.listen(8)
    listener.settimeout(0.1)
    accepted, stop = [], threading.Event()

    def take():
        while not stop.is_set():
            try:
                accepted.append(listener.accept()[0])
            except socket.timeout:
                pass

    taker = threading.Thread(target=take)
    taker.start()
    try:
        yield accepted
    finally:
        stop.set()
        taker.join()
        for c in accepted:
            c.close()
        listener.close()
