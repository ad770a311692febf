"""The page's start cover: while it shows, no key or click reaches the
program, and no sound plays; the first key or click opens it, and then the
one theme the program started plays, however long the cover stayed."""
import os
import time

import pytest

import browser

WORK = os.path.join(browser.ROOT, "build-web", "test-cover")
THEME_STARTS = "sound-start NBKWAV\\theme.wav"


@pytest.fixture
def page():
    os.makedirs(WORK, exist_ok=True)
    bridge = browser.Bridge()
    bridge("open", query="?trace")
    bridge("waitFor", expression=browser.STARTED)
    yield browser.PageProgram(bridge, WORK, "cover")
    bridge.close()



def cover_shows(p):
    return not p.bridge("evaluate", expression="document.getElementById('start').hidden")


@pytest.mark.parametrize("opening", ["key Enter", "key Escape", "click"])
def test_what_opens_the_cover_never_reaches_the_program(page, opening):
    page.until_in_trace(' dialog "NAME_DLOG" ')
    page.bridge("pageShot", file=os.path.join(WORK, "cover.png"))
    assert cover_shows(page)
    if opening == "click":
        page.bridge("clickElement", selector="#start")
    else:
        page.bridge("evaluate", expression="document.body.focus(), true")
        page.bridge("pressOnPage", name=opening.split()[1])
    page.bridge("wait", ms=1500)
    assert not cover_shows(page), f"{opening} left the cover"
    trace = page.trace()
    assert not any("dialog-end" in line for line in trace), f"{opening} reached the name list: {trace[-3:]}"
    # the program takes keys once the cover has gone
    page.bridge("pressOnPage", name="Enter")
    page.until_in_trace('dialog-end "NAME_DLOG"')


def test_after_half_a_minute_at_the_cover_one_theme_plays(page):
    page.until_in_trace(THEME_STARTS)
    time.sleep(30)
    state = page.bridge("evaluate", expression="Module.nbHost.startedSources() + ' ' + Module.nbHost.audioState()")
    assert state.split()[0] == "0", f"a sound played behind the cover: {state}"
    page.bridge("clickElement", selector="#start")
    page.bridge("wait", ms=2000)
    started, context, playing = page.bridge(
        "evaluate", expression="Module.nbHost.startedSources() + ' ' + Module.nbHost.audioState()").split()
    print(f"\nafter 30 s at the cover: {started} source(s) started, context {context}, {playing} playing")
    assert (started, context, playing) == ("1", "running", "1")
    assert sum(THEME_STARTS in line for line in page.trace()) == 1, "the theme was started again behind the cover"
