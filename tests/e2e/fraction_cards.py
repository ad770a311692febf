"""Reads the Fractions cards on a screenshot (a game.Screen): the fraction a
picture shows, by its parts and its blue parts, and the fraction written in
red on the target card, digit by digit.
"""
BLUE = (0, 0, 255)
BLACK = (0, 0, 0)


def regions(screen, rect, inside):
    """The 4-connected regions of the pixels of rect that pass inside(colour),
    each a list of points, without those that touch rect's edge."""
    left, top, right, bottom = rect
    seen = set()
    found = []
    for y in range(top, bottom):
        for x in range(left, right):
            if (x, y) in seen or not inside(screen.pixel(x, y)):
                continue
            points, stack, edge = [], [(x, y)], False
            seen.add((x, y))
            while stack:
                px, py = stack.pop()
                points.append((px, py))
                edge = edge or px in (left, right - 1) or py in (top, bottom - 1)
                for q in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
                    if left <= q[0] < right and top <= q[1] < bottom and q not in seen \
                            and inside(screen.pixel(*q)):
                        seen.add(q)
                        stack.append(q)
            if not edge:
                found.append(points)
    return found


def picture_fraction(screen, card):
    """(blue parts, parts) of the picture on a card: the regions its black
    lines close, each all blue or all white."""
    parts = [r for r in regions(screen, card.rect, lambda c: c != BLACK) if len(r) > 12]
    blue = 0
    for part in parts:
        colours = {screen.pixel(x, y) for x, y in part}
        if colours == {BLUE}:
            blue += 1
        elif BLUE in colours:
            raise AssertionError(f"a part of {card} is partly blue")
    return blue, len(parts)


def _ink(screen, rect, colour_test):
    left, top, right, bottom = rect
    return {(x, y) for y in range(top, bottom) for x in range(left, right) if colour_test(screen.pixel(x, y))}


def _is_red(c):
    return c[0] > 160 and c[1] < 128 and c[2] < 128


def read_digit(points):
    """One digit of 1 to 8 from its ink, by its shape: the holes it closes,
    where they lie, and how wide its top and bottom rows and its fullest
    column are."""
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    left, right, top, bottom = min(xs), max(xs) + 1, min(ys), max(ys) + 1
    width, height = right - left, bottom - top
    holes = []
    seen = set()
    for y in range(top, bottom):
        for x in range(left, right):
            if (x, y) in points or (x, y) in seen:
                continue
            stack, hole, edge = [(x, y)], [], False
            seen.add((x, y))
            while stack:
                px, py = stack.pop()
                hole.append(py)
                edge = edge or px in (left, right - 1) or py in (top, bottom - 1)
                for q in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
                    if left <= q[0] < right and top <= q[1] < bottom and q not in points and q not in seen:
                        seen.add(q)
                        stack.append(q)
            if not edge:
                holes.append((sum(hole) / len(hole) - top) / height)

    def span(y):
        row = [x for x in range(left, right) if (x, y) in points]
        return max(row) - min(row) + 1 if row else 0

    band = max(1, height // 8)
    top_row = max(span(y) for y in range(top, top + band)) / width
    bottom_row = max(span(y) for y in range(bottom - band, bottom)) / width
    column = max(sum((x, y) in points for y in range(top, bottom)) for x in range(left, right)) / height
    upper_left = any((x, y) in points for x in range(left, left + width // 4)
                     for y in range(top + height // 5, top + 2 * height // 5))
    if len(holes) == 2:
        return 8
    if len(holes) == 1:
        return 4 if holes[0] < 0.55 else 6
    if bottom_row >= 0.9:
        return 1 if column >= 0.9 else 2
    if top_row >= 0.9 and bottom_row < 0.5:
        return 7
    return 5 if upper_left else 3


def written_fraction(screen, card):
    """(numerator, denominator) written in red on the target card: the
    digits above and below the red bar."""
    ink = _ink(screen, card.rect, _is_red)
    rows = {}
    for x, y in ink:
        rows.setdefault(y, []).append(x)
    bar = [y for y, xs in rows.items() if len(xs) >= 28]
    if not bar:
        raise AssertionError(f"no fraction bar on {card}")
    above = {p for p in ink if p[1] < min(bar)}
    below = {p for p in ink if p[1] > max(bar)}
    return read_digit(above), read_digit(below)
