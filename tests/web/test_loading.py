"""How the page loads, in headless Chromium: the cover's progress bar until
the first frame; an offline start after one visit that plays a game; a new
build that takes over at the next start and never during a game; the web app
manifest and its icons; fetches of a font and of files.json that fail twice,
a sound that is missing, a program that cannot be had. And the site's own
server (scripts/web-serve) sends each file as a static host does."""
import gzip
import json
import os
import shutil
import struct
import subprocess
import time
import urllib.request

import pytest

import browser
import number_match as nm
from test_browser import name_list, written_in

WORK = os.path.join(browser.ROOT, "build-web", "test-loading")
NOTE = "document.getElementById('start-note').textContent"
# The service worker controls the page and has every file of the site.
KEPT = """(async () => {
  const sw = navigator.serviceWorker, r = await sw.getRegistration();
  if (!r || !r.active || !sw.controller) return false;
  const files = Module.nbLoader.files, cache = await caches.open('numbrook-' + files.version);
  return (await cache.keys()).length >= files.files.length + Object.keys(files.program).length + files.page.length;
})()"""


@pytest.fixture(scope="module")
def work():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    return WORK


def program(bridge, name):
    return browser.PageProgram(bridge, os.path.join(WORK, name), name)


def holds(bridge, expression):
    """Whether an expression of the page (it may be a promise) holds; not while the page is replaced."""
    try:
        return bridge("evaluate", expression=expression)
    except AssertionError:
        return False


def until_page(bridge, expression, what, limit=120):
    deadline = time.time() + limit
    while not holds(bridge, expression):
        assert time.time() < deadline, f"never: {what}"
        time.sleep(0.25)


def visited(bridge, name):
    """A first visit: a student added, on to the main menu, the site kept by the service worker."""
    p = program(bridge, name)
    bridge.start()
    name_list(p)
    p.add_student()
    p.press_in_dialog("NAME_DLOG", 1)
    until_page(bridge, KEPT, "the site kept by the service worker")
    return p


def play_a_game(p, label):
    """Odd 'n Even from the main menu, every answer right, to its score box."""
    nm.open_activity(p, 3)
    nm.play_odd_even_right(p, label)
    nm.leave_by_menu(p, label + "-score")


def test_the_cover_shows_the_bytes_loaded_until_the_first_frame(work):
    with browser.Bridge() as bridge:
        bridge("emulate", latency=150, kbps=1600)
        bridge("open", query="?trace")
        bridge("waitFor", expression=f"/^Loading… [2-6][0-9]%$/.test({NOTE})", timeout=30000)
        bar = bridge("evaluate", expression="document.querySelector('#start-bar div').getBoundingClientRect().width")
        bridge("pageShot", file=os.path.join(WORK, "loading-bar.png"))
        assert 0.15 * 320 < bar < 0.75 * 320, f"the bar is {bar} of 320 pixels"
        bridge("clickElement", selector="#start")  # too early: the cover stays
        assert bridge("evaluate", expression="!document.getElementById('start').hidden"), "the cover left early"
        bridge("waitFor", expression=browser.STARTED, timeout=60000)
        assert bridge("evaluate", expression="Module.nbLoader.firstFrame"), "'Click to start' before the first frame"


def test_after_one_visit_the_program_starts_and_plays_offline(work):
    with browser.Bridge() as bridge:
        p = visited(bridge, "offline")
        bridge("offline", on=True)
        bridge("serveSite", folder=os.path.join(WORK, "nothing"))  # and no site to be had
        bridge("open", query="?trace")
        bridge("waitFor", expression=browser.STARTED)
        bridge("pageShot", file=os.path.join(WORK, "offline-start.png"))
        bridge("clickElement", selector="#start")
        listbox = name_list(p)
        assert written_in(p.look("offline-name-list"), listbox) > 50, "no student listed offline"
        p.press_in_dialog("NAME_DLOG", 1)
        play_a_game(p, "offline")
        p.students_file()
        assert nm.scores(p.work, 0, 3) == (9, 9), f"score {nm.scores(p.work, 0, 3)}"
        assert bridge("stats")["requests"] == [], "the offline start asked the server"


def new_build(site, folder):
    """A copy of the site as another build would make it: another version."""
    shutil.copytree(site, folder)
    with open(os.path.join(folder, "files.json")) as f:
        files = json.load(f)
    old, files["version"] = files["version"], "b" + files["version"][1:]
    with open(os.path.join(folder, "files.json"), "w") as f:
        json.dump(files, f)
    os.remove(os.path.join(folder, "files.json.gz"))
    with open(os.path.join(folder, "sw.js")) as f:
        worker = f.read()
    with open(os.path.join(folder, "sw.js"), "w") as f:
        f.write(worker.replace(old, files["version"]))
    os.remove(os.path.join(folder, "sw.js.gz"))
    return files["version"]


def test_a_new_build_takes_over_at_the_next_start_never_during_a_game(work):
    a = os.path.join(WORK, "build-a")
    shutil.copytree(browser.SITE, a)
    b = os.path.join(WORK, "build-b")
    version_b = new_build(a, b)
    with browser.Bridge(a) as bridge:
        p = visited(bridge, "update")
        version_a = bridge("evaluate", expression="Module.nbLoader.version")
        bridge("evaluate", expression="window.sameGame = 1")

        bridge("serveSite", folder=b)
        nm.open_activity(p, 3)
        bridge("evaluate", expression="navigator.serviceWorker.getRegistration().then((r) => r.update())")
        until_page(bridge, "navigator.serviceWorker.getRegistration().then((r) => !!r.waiting)", "build B waiting")
        nm.play_odd_even_right(p, "update-game")
        nm.leave_by_menu(p, "update-score")
        assert bridge("evaluate", expression="window.sameGame === 1 && Module.nbLoader.version") == version_a, \
            "the game was interrupted"
        p.students_file()
        assert nm.scores(p.work, 0, 3) == (9, 9), f"score {nm.scores(p.work, 0, 3)}"

        bridge("reload")  # the page starts again under the new version
        until_page(bridge, browser.STARTED, "the page started again")
        assert bridge("evaluate", expression="!document.getElementById('start-news').hidden"), \
            "no word of the new version"
        bridge("pageShot", file=os.path.join(WORK, "new-version.png"))
        bridge("clickElement", selector="#start")
        assert bridge("evaluate", expression="Module.nbLoader.version") == version_b, "build A runs on"
        listbox = name_list(p)
        assert written_in(p.look("update-name-list"), listbox) > 50, "the student is gone after the update"


def png_size(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    return struct.unpack(">II", data[16:24])


def test_the_manifest_makes_the_site_installable(work):
    with browser.Bridge() as bridge:
        bridge.start()
        bridge("waitFor", expression="document.querySelector('link[rel=manifest]')")
        manifest = bridge("evaluate", expression="fetch('manifest.webmanifest').then((r) => r.json())")
        assert (manifest["name"], manifest["short_name"], manifest["display"]) == \
            ("Quillo Numbrook", "Numbrook", "fullscreen")
        assert manifest["background_color"] and manifest["theme_color"]
        for icon in manifest["icons"]:
            with open(os.path.join(browser.SITE, icon["src"]), "rb") as f:
                width, height = png_size(f.read())
            assert icon["sizes"] == f"{width}x{height}" and icon["type"] == "image/png", icon
        assert sorted(icon["sizes"] for icon in manifest["icons"]) == ["192x192", "512x512"]
        assert bridge("installability") == [], "Chromium would not offer to install the site"


def test_a_font_and_files_json_that_fail_twice_give_the_screens_of_a_clean_load(work):
    with browser.Bridge() as bridge:
        for name in ("/files.json", "/fonts/DejaVuSansCondensed-Bold.ttf", "/fonts/DejaVuSans.ttf"):
            bridge("fail", name=name, count=2)
        p = program(bridge, "flaky")
        bridge("open", query="?trace")
        bridge("waitFor", expression=f"{NOTE} === 'Waiting for the connection…'", timeout=10000)
        bridge("waitFor", expression=browser.STARTED)
        bridge("clickElement", selector="#start")
        name_list(p)
        shot = p.look("flaky-name-list")
        with open(shot.path, "rb") as f:
            assert browser.desktop_name_list(WORK) == f.read(), f"the name list differs from a clean load's ({shot.path})"
        p.add_student()
        p.press_in_dialog("NAME_DLOG", 1)
        p.move((70, 72))
        p.until(lambda s: len(s.plates()) == 6, "the main menu with its six items")
        failed = bridge("stats")["failed"]
        for name in ("/files.json", "/fonts/DejaVuSansCondensed-Bold.ttf", "/fonts/DejaVuSans.ttf"):
            assert failed.count(name) == 2, f"{name} failed {failed.count(name)} times"
        assert bridge("evaluate", expression="document.getElementById('notice').hidden"), "still waiting, it says"


def test_a_missing_sound_is_skipped_with_one_note_and_the_desktops_trace_line(work):
    with browser.Bridge() as bridge:
        bridge("fail", name="/NBKWAV/theme.wav", count=-1)  # 404 for ever
        p = program(bridge, "no-theme")
        bridge.start()
        name_list(p)
        bridge("waitFor", expression="!document.getElementById('notice').hidden", timeout=10000)
        note = bridge("evaluate", expression="document.getElementById('notice').textContent")
        assert note == "A sound could not be loaded. Quillo Numbrook goes on without it.", note
        assert "open-failed NBKWAV\\theme.wav" in [line.split(" ", 1)[1] for line in p.trace()], p.trace()[:12]
        assert [line for line in p.trace() if " dialog " in line and "NAME_DLOG" not in line] == [], \
            "a dialog over the program"
        bridge("pageShot", file=os.path.join(WORK, "sound-note.png"))


def test_a_program_that_cannot_be_had_says_so_and_retries(work):
    with browser.Bridge() as bridge:
        bridge("fail", name="/numbrook.wasm", count=-1)
        bridge("open", query="?trace")
        bridge("waitFor", expression="!document.getElementById('start-retry').hidden", timeout=30000)
        assert "could not be loaded" in bridge("evaluate", expression=NOTE)
        bridge("pageShot", file=os.path.join(WORK, "cannot-load.png"))
        bridge("fail", name="/numbrook.wasm", count=0)
        bridge("clickElement", selector="#start-retry")
        bridge("waitFor", expression=browser.STARTED)
        bridge("clickElement", selector="#start")
        name_list(program(bridge, "retried"))


# (file, its type); a .gz copy is sent to a browser that takes gzip
SERVED = [("index.html", "text/html"), ("load.js", "text/javascript"), ("numbrook.wasm", "application/wasm"),
          ("files.json", "application/json"), ("manifest.webmanifest", "application/manifest+json"),
          ("sw.js", "text/javascript"), ("fonts/DejaVuSans.ttf", "font/ttf"), ("NBKWAV/theme.wav", "audio/wav"),
          ("icon-192.png", "image/png")]


def test_the_sites_server_sends_each_file_as_a_static_host_does():
    server = subprocess.Popen([os.path.join(browser.ROOT, "scripts", "web-serve"), browser.SITE],
                              stdout=subprocess.PIPE, text=True)
    try:
        base = server.stdout.readline().split()[-1]
        for name, kind in SERVED:
            with open(os.path.join(browser.SITE, name), "rb") as f:
                original = f.read()
            for accepted in ("gzip, deflate", None):
                request = urllib.request.Request(base + name, headers={"Accept-Encoding": accepted} if accepted else {})
                with urllib.request.urlopen(request) as r:
                    body, encoding = r.read(), r.headers.get("Content-Encoding")
                    assert r.headers["Content-Type"] == kind, (name, r.headers["Content-Type"])
                packed = accepted and os.path.exists(os.path.join(browser.SITE, name + ".gz"))
                assert encoding == ("gzip" if packed else None), (name, accepted, encoding)
                assert (gzip.decompress(body) if packed else body) == original, name
        assert os.path.exists(os.path.join(browser.SITE, "numbrook.wasm.gz")), "the program is sent uncompressed"
    finally:
        server.terminate()
        server.wait(timeout=10)
