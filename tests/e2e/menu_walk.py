"""The menus walked by mouse: each screen looked at with the pointer off
every plate, its plates found on the screenshot, one of them clicked; each
menu known by its plates' places, which stay as they were first shown."""


class Walk:
    def __init__(self, p):
        self.p = p
        self.seen = {}  # menu name -> its plates' places when first shown
        self.plates = []
        p.start_as_guest()

    def look(self, label):
        """The plates of the screen now, the pointer off every plate."""
        self.p.move(self.p.neutral_point())
        self.screen = self.p.look(label)
        self.plates = self.screen.plates()
        return self.plates

    def expect(self, name, count):
        """The screen shows menu name with count plates, as it did the first time."""
        plates = self.look(name)
        assert len(plates) == count, f"{name}: {len(plates)} plates, expected {count} ({self.screen.path})"
        places = [plate[2:] for plate in plates]
        if name in self.seen:
            assert self.seen[name] == places, f"{name}: the plates moved since it was first shown ({self.screen.path})"
        for other, seen in self.seen.items():
            assert other == name or seen != places, f"{name} looks like {other} ({self.screen.path})"
        self.seen.setdefault(name, places)

    def choose(self, k):
        """Clicks the centre of plate k (1 from the top) of the screen last looked at."""
        assert len(self.plates) >= k, f"no plate {k} to click ({self.screen.path})"
        self.p.click(self.plates[k - 1][:2])

    def go(self, k, name, count):
        self.choose(k)
        self.expect(name, count)

    def print_ok(self):
        """Answers the print dialog now open with its OK button, found in the trace."""
        self.p.press_in_dialog("PRINTDLG", 1)

    def print_cancel(self):
        self.p.press_in_dialog("PRINTDLG", 2)
