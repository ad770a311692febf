"""While one copy runs, a second shows "The program is already running!" and
exits with code 1; the first is not disturbed."""
from trace_lines import events, last_event


def test_a_second_copy_is_refused_and_the_first_goes_on(program, run_script):
    with program("first") as first:
        first.wait(100)  # running, and holding the lock
        second = run_script("second", ["wait 100", "key RETURN"])
        assert second.status == 1, f"the second copy: exit code {second.status}"
        assert 'messagebox "WARNING" "The program is already running!"' in events(second.trace)
        assert last_event(second.trace) == "exit 1"
        first.close()
    assert first.status == 0, f"the first copy ended with {first.status}"
    assert "exit 0" in events(first.trace()), "the first copy did not end normally"
