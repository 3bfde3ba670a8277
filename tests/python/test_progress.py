"""Long calls report progress, can be cancelled (Ctrl-C too) and let other threads run."""

import os
import signal
import threading
import time

import numpy as np
import pytest

import tqtools3d as tq
from conftest import survey


def test_progress_reports_rising_fractions_to_one(rng):
    x, y, z = survey(rng, 20000)
    seen = []
    tq.select(x, y, z, scale=10000, budget_mb=1, progress=seen.append)
    assert seen and seen[-1] == 1.0
    assert all(0.0 <= a < b <= 1.0 for a, b in zip(seen, seen[1:]))


class Stop(Exception):
    pass


def test_an_exception_in_progress_cancels_and_propagates(rng):
    x, y, z = survey(rng, 200000, extent=20000.0)
    calls = []

    def stop(fraction):
        calls.append(fraction)
        raise Stop()

    with pytest.raises(Stop):
        tq.select(x, y, z, scale=10000, budget_mb=1, progress=stop)
    assert len(calls) == 1
    # The module works on afterwards.
    assert len(tq.select(x[:100], y[:100], z[:100], scale=10000)) > 0


def test_ctrl_c_cancels_a_selection_with_keyboard_interrupt(rng):
    x, y, z = survey(rng, 1_000_000, extent=100000.0)
    # A background job starts with Ctrl-C ignored, and Python then leaves it
    # so: the test sets the handler an interactive run has.
    previous = signal.signal(signal.SIGINT, signal.default_int_handler)
    timer = threading.Timer(0.2, os.kill, (os.getpid(), signal.SIGINT))
    timer.start()
    finished = False
    try:
        with pytest.raises(KeyboardInterrupt):
            # Many small partitions, so the library asks for progress often.
            tq.select(x, y, z, scale=5000, budget_mb=1)
            finished = True
            time.sleep(5)
    finally:
        timer.cancel()
        signal.signal(signal.SIGINT, previous)
    assert not finished, "the selection ended before the signal: make it larger"


def _share_of_free_running(call):
    """How much another Python thread ran while `call` ran, as a share of its
    rate when nothing else runs."""
    count = 0
    running = True

    def spin():
        nonlocal count
        while running:
            count += 1

    thread = threading.Thread(target=spin)
    thread.start()
    try:
        start, before = time.perf_counter(), count
        time.sleep(0.1)  # the main thread waits without the GIL
        free_rate = (count - before) / (time.perf_counter() - start)
        start, before = time.perf_counter(), count
        call()
        rate = (count - before) / (time.perf_counter() - start)
    finally:
        running = False
        thread.join()
    return rate / free_rate


def test_the_gil_is_released_during_long_calls(rng):
    # Held by the call, the GIL would let the other thread run for a switch
    # interval (5 ms) now and then: a few per cent of its free rate.
    x, y, z = survey(rng, 500_000, extent=20000.0)
    assert _share_of_free_running(lambda: tq.select(x, y, z, scale=10000)) > 0.3

    grid = tq.Grid(rng.normal(size=(500, 500)), (0, 1, 0, 500, 0, -1))
    line = [(0.5, 0.5), (499.5, 499.5), (0.5, 499.5)]
    assert _share_of_free_running(lambda: [tq.profile(grid, line, 1e-3) for _ in range(10)]) > 0.3
