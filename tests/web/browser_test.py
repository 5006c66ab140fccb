#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The browser build against the native program: the page, opened in headless
Chromium with a fixed ?clock=, must show the same pixels as
`quintgr --headless --clock=` at the same moments of the same game.

  /usr/bin/python3 tests/web/browser_test.py SITE_FOLDER NATIVE_QUINTGR

1. A keyboard game (?no-mouse): the rules screen (where Alt+Enter goes to
   full screen and back), the board after the names,
   the board halfway, the high scores with "Play again ?"; No ends the
   program and the page offers a new run, which a key starts.
2. After a reload the same game again: its high-score list holds the first
   game's results too, as the native program's second game in the same
   folder shows it.
3. Two pages open at once: the second to end its game merges it into the
   list the first one stored.
4. With the mouse: clicks (and a touch tap) on a few cells place the cards where the native
   run's clicks place them (the clock, which runs on its own in mouse turns,
   and the pointer are left out of the comparison).
5. Challenges: a game of ?deal=N ends with a challenge link for each player,
   whose codes are those the native program gives the same game; the link,
   opened, plays against that game as the native --against=CODE does, and
   its end offers a link for the person alone; below the links each
   person's record is the native --stats of the game. A mistyped code is told below
   the picture; the controls' deal choice offers today's deal.
6. The coach: ?review=CODE gives the native program's review of the code,
   row by row, with the small picture of a selected card, the page never
   blocking; ?hints and the Hint button outline the hard computer's cell.
"""

import os
import sys
import tempfile
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page  # noqa: E402
from page import Keys  # noqa: E402

CLOCK = "1990-06-05T10:00:00"
NAMES = ("Ann", "Bob")
ARROWS = {"Right": Keys.ARROW_RIGHT, "Left": Keys.ARROW_LEFT, "Up": Keys.ARROW_UP, "Down": Keys.ARROW_DOWN}


def cell_moves(k):
    """Arrow keys from the centre cell to the k-th cell, row by row."""
    dx, dy = k % 5 + 1 - 3, k // 5 + 1 - 3
    return ["Right" if dx > 0 else "Left"] * abs(dx) + ["Down" if dy > 0 else "Up"] * abs(dy)


def keyboard_game():
    """The moments of a whole keyboard game: (name, script lines, browser keys)."""
    moments = [("rules", [], [])]
    lines = ["type " + NAMES[0], "key Enter", "type " + NAMES[1], "key Enter"]
    keys = [NAMES[0], Keys.ENTER, NAMES[1], Keys.ENTER]
    moments.append(("board", lines, keys))
    lines, keys = [], []
    for turn in range(25):
        for _player in range(2):
            for m in cell_moves(turn):
                lines.append("key " + m)
                keys.append(ARROWS[m])
            lines.append("key Enter")
            keys.append(Keys.ENTER)
        if turn == 11:
            moments.append(("middle", lines, keys))
            lines, keys = [], []
    # The end notice's wait ends with a key typed ahead (an extended one: the
    # wait takes both its codes).
    lines.append("key Down")
    keys.append(Keys.ARROW_DOWN)
    moments.append(("end", lines, keys))
    return moments


def native_script(moments, last=""):
    # A shot waits for the program to reach its next key read: each "wait 0"
    # lets one input request pass, and at a key read with nothing typed the
    # rest apply at once.
    out = []
    for name, lines, _ in moments:
        out += lines + ["wait 0"] * 8 + ["shot " + name]
    return "\n".join(out + [last, ""])


def expect_same(got, want, what, region=None, ignore=()):
    diff = [p for p in page.differences(got, want, region) if p not in ignore]
    if diff:
        raise AssertionError("%s: %d pixels differ from the native run, the first at %s" % (what, len(diff), diff[0]))


def expect_canvas(p, want, what, timeout=3.0, **kw):
    """The canvas shows want; on the text screen the blinking cursor may be
    on at first, so it is read again until it matches or time runs out."""
    import time
    end = time.time() + timeout
    while True:
        got = p.canvas()
        try:
            expect_same(got, want, what, **kw)
            return
        except AssertionError:
            if time.time() > end:
                keep = os.environ.get("QG_WEB_FAILED")
                if keep:
                    p.driver.execute_script("return 1")
                    with open(os.path.join(keep, what.replace(" ", "_").replace(",", "") + ".canvas.png"), "wb") as f:
                        import base64
                        f.write(base64.b64decode(p.driver.execute_script(
                            "return document.getElementById('picture').toDataURL('image/png');").split(",", 1)[1]))
                raise
            time.sleep(0.05)


def play_moments(p, moments, native_dir, between=None):
    for name, _, keys in moments:
        if keys:
            p.press(*keys)
        p.wait_for_key_read()
        expect_canvas(p, page.load_shot(native_dir, name), name)
        if between:
            between(name)


def full_screen_and_back(p):
    """Alt+Enter toggles full screen, types nothing, and the picture keeps
    its 4:3 shape in the new size: in full screen it fills the screen's width
    or height, in the window the room above the page's controls."""
    for full in (True, False):
        p.alt_enter()
        p.wait_for(lambda: p.driver.execute_script("return !!document.fullscreenElement") is full, 5)
        room = "innerWidth, innerHeight" if full else "s.width, s.height"
        p.wait_for(lambda: p.driver.execute_script(
            "const r = document.getElementById('screen').getBoundingClientRect();"
            "const s = document.getElementById('stage').getBoundingClientRect();"
            "const [w, h] = [" + room + "];"
            "return Math.abs(r.width * 3 - r.height * 4) <= 4 && "
            "(Math.abs(r.width - w) <= 1 || Math.abs(r.height - h) <= 1);"), 5)
    assert p.state("keysReceived") == 0, "Alt+Enter reached the game"


def test_keyboard_game_and_reload(p, url, quintgr, site, work):
    moments = keyboard_game()
    first = os.path.join(work, "native-keyboard")
    r = page.run_native(quintgr, site, first, ["--no-mouse", "--clock=" + CLOCK], native_script(moments, "key N"))
    assert r.returncode == 0, "native run: exit %d %s" % (r.returncode, r.stderr)
    # The second game in the same folder sees the first game's high scores.
    second_moments = [(n + "-again", lines, keys) for n, lines, keys in moments]
    r = page.run_native(quintgr, site, first, ["--no-mouse", "--clock=" + CLOCK],
                        native_script(second_moments, "key N"))
    assert r.returncode == 0, "native second run: exit %d %s" % (r.returncode, r.stderr)

    p.open(url + "index.html?no-mouse&clock=" + CLOCK)
    play_moments(p, moments, first, lambda name: name == "rules" and full_screen_and_back(p))
    p.press("N")
    p.wait_for(lambda: p.state("ended") is True)
    assert p.state("sound") == "on", "the first key starts the sound"
    errors = [e["message"] for e in p.driver.get_log("browser") if e["level"] == "SEVERE"]
    assert not errors, "errors in the console: %s" % errors
    assert p.driver.execute_script("return getComputedStyle(document.getElementById('ended')).display") != "none"
    # A key on the ended page starts a new run: the same game from the start.
    import time
    time.sleep(0.4)
    p.press(" ")
    p.keys = 0
    p.wait_for(lambda: p.state("ended") is None and p.state("waitingForKey") is True)
    play_moments(p, second_moments, first)
    p.press("N")
    p.wait_for(lambda: p.state("ended") is True)


def test_two_pages_keep_both_games(p, url, quintgr, site, work):
    """Two pages of the game in one browser: the second to finish merges its
    game into the list the first one stored."""
    moments = keyboard_game()
    folder = os.path.join(work, "native-two")
    # Two runs one after the other in one folder give the list of both games.
    r = page.run_native(quintgr, site, folder, ["--no-mouse", "--clock=" + CLOCK], native_script(moments, "key N"))
    assert r.returncode == 0, r.stderr
    r = page.run_native(quintgr, site, folder, ["--no-mouse", "--clock=" + CLOCK],
                        native_script([(n + "-again", l, k) for n, l, k in moments], "key N"))
    assert r.returncode == 0, r.stderr

    address = url + "index.html?no-mouse&clock=" + CLOCK
    p.open(address)
    first = p.driver.current_window_handle
    p.wait_for_key_read()
    p.driver.switch_to.new_window("tab")
    p.open(address)
    second = p.driver.current_window_handle
    p.wait_for_key_read()
    # The first page plays its game to the end while the second waits.
    def play_on(window):
        p.driver.switch_to.window(window)
        p.keys = 0
        for _, _, keys in moments:
            p.press(*keys)
            p.wait_for_key_read()

    play_on(first)
    p.press("N")
    p.wait_for(lambda: p.state("ended") is True)
    play_on(second)
    expect_canvas(p, page.load_shot(folder, "end-again"), "the second page's high scores")
    p.press("N")
    p.driver.close()
    p.driver.switch_to.window(first)


def test_mouse_clicks(p, url, quintgr, site, work):
    cells = [(0, 1, 1), (1, 5, 5), (0, 3, 2), (1, 2, 4)]  # player, column, row
    centre = lambda pl, c, r: (15 + pl * 355 + (c - 1) * 51 + 25, 40 + (r - 1) * 56 + 28)
    folder = os.path.join(work, "native-mouse")
    lines = ["type " + NAMES[0], "key Enter", "type " + NAMES[1], "key Enter"]
    for cell in cells:
        lines += ["wait 300", "click %d %d" % centre(*cell)]
    # Each wait lets one input request pass: the last click is taken and the
    # next turn's click wait has begun before the shot.
    lines += ["wait 100"] * 8 + ["shot clicks", "key Esc"]
    r = page.run_native(quintgr, site, folder, ["--clock=" + CLOCK], "\n".join(lines) + "\n")
    assert r.returncode == 0, "native run: exit %d %s" % (r.returncode, r.stderr)
    want = page.load_shot(folder, "clicks")

    p.open(url + "index.html?clock=" + CLOCK + "&mute&colour=green")
    p.wait_for_key_read()
    assert any("ignoring the unknown option" in m and "colour=green" in m for m in p.console()), \
        "an unknown option is named in the console"
    p.press(NAMES[0], Keys.ENTER)
    p.wait_for_key_read()
    p.press(NAMES[1], Keys.ENTER)
    import time
    for i, cell in enumerate(cells):
        time.sleep(0.4)  # the turn's click wait starts after a short delay
        # The second is a touch tap, which counts as a left click.
        (p.tap if i == 1 else p.click)(*centre(*cell))
    x, y = centre(*cells[-1])
    pointer = {(x + i, y + j) for i in range(11) for j in range(16)}
    # Both grids and the current card between them, without the clock.
    for region, what in (((14, 39, 270, 320), "left grid"), ((369, 39, 625, 320), "right grid")):
        expect_canvas(p, want, "after the clicks, " + what, timeout=5, region=region, ignore=pointer)
    assert p.state("sound") is None, "?mute: no sound at all"
    p.press(Keys.ESCAPE)
    p.wait_for(lambda: p.state("ended") is True)


def native_keyboard_game_listed(quintgr, site, work, name, deal):
    """Plays the keyboard game natively on deal into a history of its own;
    gives its folder, the game's moments, the --history option and the
    fields of its --games line."""
    import subprocess
    folder = os.path.join(work, name)
    history = "--history=" + os.path.join(folder, "games")
    moments = [(n, l, k) for n, l, k in keyboard_game() if n != "rules"]
    r = page.run_native(quintgr, site, folder, ["--no-mouse", "--clock=" + CLOCK, "--deal=" + deal, history],
                        native_script(moments, "key N"))
    assert r.returncode == 0, r.stderr
    listed = subprocess.run([quintgr, history, "--games"], capture_output=True, text=True).stdout.split("\t")
    return folder, moments, history, listed


def test_challenge_link(p, url, quintgr, site, work):
    deal = "4711"
    import subprocess
    folder, moments, history, listed = native_keyboard_game_listed(quintgr, site, work, "native-challenge", deal)
    codes = [c.strip() for c in listed[6:8]]

    # The page plays the same deal and offers both players' codes.
    p.open(url + "index.html?no-mouse&clock=%s&deal=%s" % (CLOCK, deal))
    p.wait_for_key_read()
    for _, _, keys in moments:
        p.press(*keys)
        p.wait_for_key_read()
    links = p.driver.execute_script(
        "return [...document.querySelectorAll('#below a')].map((a) => [a.href, a.dataset.code]);")
    assert [code for _, code in links] == codes, "the page's codes %s, the native's %s" % (links, codes)
    below = p.driver.execute_script(
        "const b = document.getElementById('below').getBoundingClientRect(),"
        "      s = document.getElementById('screen').getBoundingClientRect();"
        "return [b.top, s.bottom, document.querySelectorAll('#below button:not(.review)').length];")
    assert below[0] >= below[1] - 1 and below[2] == 2, "the links stand below the picture: %s" % below
    # Each person's record from the page's history: the game just played, as
    # --stats counts the same game natively; and a Review button per person.
    stats = subprocess.run([quintgr, history, "--stats"], capture_output=True, text=True).stdout
    shown = p.driver.execute_script("return document.getElementById('stats').textContent")
    assert shown == stats and p.shown("stats"), "the page's record %r, the native one %r" % (shown, stats)
    assert p.driver.execute_script("return document.querySelectorAll('#below button.review').length") == 2
    p.press("N")
    p.wait_for(lambda: p.state("ended") is True)

    # Cy opens Ann's link and plays his own game against hers, as natively.
    # A turn's keys at a time, as a person types them: the keyboard buffer
    # holds 15 keys, and the recorded player's pause lets the page take
    # events without reading them.
    lines = ["type Cy", "key Enter"]
    turns = [["Cy", Keys.ENTER]]
    for turn in range(25):
        keys = []
        for m in cell_moves(24 - turn):
            lines.append("key " + m)
            keys.append(ARROWS[m])
        lines.append("key Enter")
        turns.append(keys + [Keys.ENTER])
    # The end notice's wait polls: its key is typed ahead with the last move.
    lines.append("key Down")
    turns[-1].append(Keys.ARROW_DOWN)
    # In the first game's folder, whose high scores the page has too.
    against = folder
    r = page.run_native(quintgr, site, against, ["--no-mouse", "--clock=" + CLOCK, "--against=" + codes[0]],
                        native_script([("against", lines, [])], "key N"))
    assert r.returncode == 0, r.stderr
    p.open(links[0][0] + "&no-mouse&clock=" + CLOCK)
    for keys in turns:
        p.wait_for_key_read()
        p.press(*keys)
    p.wait_for_key_read()
    expect_canvas(p, page.load_shot(against, "against"), "the end of the challenge")
    links = p.driver.execute_script("return [...document.querySelectorAll('#below a')].map((a) => a.dataset.code);")
    assert len(links) == 1 and links[0] != codes[0], "a link for the person alone: %s" % links
    p.press("N")
    p.wait_for(lambda: p.state("ended") is True)

    # A code cut short is refused, said so below the picture, and no game starts.
    p.open(url + "index.html?no-mouse&against=" + codes[0][:-3])
    p.wait_for(lambda: p.state("ended") is True)
    notice = p.driver.execute_script("return document.querySelector('#below .notice').textContent")
    assert "does not hold a valid game code" in notice, notice

    # The controls' deal choice offers the deal of the day.
    from selenium.webdriver.support.ui import Select
    p.open(url + "index.html?no-mouse")
    p.wait_for_key_read()
    Select(p.driver.find_element("id", "deal-kind")).select_by_value("today")
    p.wait_for(lambda: p.driver.execute_script("return location.search") == "?no-mouse&deal=today"
               and p.state("runs") == 2, 5)
    p.keys = 0
    p.wait_for_key_read()
    assert Select(p.driver.find_element("id", "deal-kind")).first_selected_option.get_attribute("value") == "today"


def test_keyboard_alone(p, url, quintgr, site, work):
    """From the default address, by the keyboard alone and in one document:
    the picture has the focus; Tab reaches the play control, whose arrow key
    only moves the choice and whose Enter starts a keyboard run in the page;
    Tab is never a game key; a whole game, then the challenge links, which
    neither Tab nor any key but Enter or Space on the picture take away."""
    js = p.driver.execute_script
    active = lambda: js("return document.activeElement.id")
    p.open(url + "index.html")
    p.wait_for_key_read()
    js("window.qgSameRun = true;")
    assert active() == "screen", "the picture has the focus at first: %s" % active()
    p.press(Keys.TAB)
    assert active() == "form" and p.state("keysReceived") == 0, "Tab goes to the play control: %s" % active()
    p.press(Keys.ARROW_DOWN)
    import time
    time.sleep(0.3)
    assert js("return location.search") == "" and p.state("runs") == 1, "an arrow key only moves the choice"
    p.press(Keys.ENTER)
    p.wait_for(lambda: p.state("runs") == 2 and js("return location.search") == "?no-mouse", 5)
    assert active() == "screen", "Enter gives the picture the keyboard back: %s" % active()
    p.keys = 0
    p.wait_for_key_read()
    # Tab out and back in: the game hears neither, nor a key typed meanwhile.
    p.press(Keys.TAB)
    ActionChains = page.ActionChains
    ActionChains(p.driver).send_keys("x").key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
    assert active() == "screen" and p.state("keysReceived") == 0, "Tab is no game key: %s" % p.state("keysReceived")
    p.keys = 0
    for _, _, keys in keyboard_game()[1:]:
        p.press(*keys)
        p.wait_for_key_read()
    p.press("N")
    p.wait_for(lambda: p.state("ended") is True)
    links = lambda: js("return document.querySelectorAll('#below a').length")
    assert links() == 2, "a challenge link for each player"
    time.sleep(0.4)
    p.press(Keys.TAB, "a")
    p.press(Keys.TAB)
    assert p.state("runs") == 2 and links() == 2 and js("return document.body.classList.contains('ended')")
    assert active() != "screen"
    # Back on the picture, Enter starts one new run; the links stay.
    for _ in range(2):
        ActionChains(p.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
    assert active() == "screen", "Shift+Tab goes back to the picture: %s" % active()
    p.press(Keys.ENTER)
    p.wait_for(lambda: p.state("runs") == 3 and p.state("waitingForKey") is True, 10)
    assert links() == 2 and js("return window.qgSameRun === true"), "no reload on the way"


def phone_taps_game(p, cells, player_of_taps=0, pause=0.35):
    """Taps the cells (column, row) of one player's grid, one a turn."""
    import time
    centre = lambda pl, c, r: (15 + pl * 355 + (c - 1) * 51 + 25, 40 + (r - 1) * 56 + 28)
    for c, r in cells:
        time.sleep(pause)
        p.tap(*centre(player_of_taps, c, r))


def test_phone_challenge(p, url, quintgr, site, work):
    """On a phone, ?against=CODE says below the picture whose game it is,
    its deal and the total to beat, and the controls show them; the end says
    who won and by how much, as the native run's result line; NO by its
    button ends the run, the end page comes, and one tap starts exactly one
    new run. A cut code gives one message in the page's words, no game, and
    a button for a fresh one."""
    import subprocess
    import time
    deal = "4711"
    _, moments, history, listed = native_keyboard_game_listed(quintgr, site, work, "native-phone-challenge",
                                                              deal)
    code, total = listed[6].strip(), None
    # Cy plays against Ann's game, every seventh cell (and loses).
    cells = [((7 * k) % 25 % 5 + 1, (7 * k) % 25 // 5 + 1) for k in range(25)]
    lines = ["type Cy", "key Enter"]
    for c, r_ in cells:
        lines += ["wait 800", "click %d %d" % (15 + (c - 1) * 51 + 25, 40 + (r_ - 1) * 56 + 28)]
    lines += ["wait 1000", "click 320 200"] + ["wait 100"] * 8 + ["key N", ""]
    r = page.run_native(quintgr, site, os.path.join(work, "native-phone-against"),
                        ["--clock=" + CLOCK, "--against=" + code], "\n".join(lines))
    assert r.returncode == 0, r.stderr
    result = r.stdout.strip().splitlines()[-1]  # "Cy 61, Ann 57: Cy wins by 4"

    js = p.driver.execute_script
    text = lambda element_id: js("return document.getElementById(arguments[0]).textContent", element_id)
    p.open(url + "index.html?clock=%s&against=%s" % (CLOCK, code))
    p.wait_for(lambda: p.shown("name-form"), 20)
    about = text("about")
    ann_total = result.split("Ann ")[1].split(":")[0].split(",")[0]
    assert "Ann" in about and "deal " + deal in about and ann_total in about, "below the picture: %r" % about
    below_picture = js("return document.getElementById('about').getBoundingClientRect().top >="
                       " document.getElementById('screen').getBoundingClientRect().bottom - 1")
    assert below_picture, "the line stands below the picture"
    controls = js("return [document.getElementById('opponent'), document.getElementById('deal-kind')]"
                  ".map((s) => s.options[s.selectedIndex].textContent)")
    assert "Ann" in controls[0] and deal in controls[1], "the controls show the game: %s" % controls
    p.tap_element("name-field")
    p.driver.find_element("id", "name-field").send_keys("Cy")
    p.tap_element("name-enter")
    phone_taps_game(p, cells, pause=0.8)  # each turn waits for the recorded card's pause
    time.sleep(0.8)
    p.tap(320, 200)
    p.wait_for(lambda: p.shown("answers"), 15)
    winner, by = result.split(": ")[1].split(" wins by ") if " wins by " in result else (None, "0")
    end = text("about")
    assert (winner + " wins by " + by if winner else "A draw") in end, "the result %r, the page %r" % (result, end)
    label = lambda: js("return document.getElementById('answer-yes').getAttribute('aria-label')")
    assert label() == "Yes: Play again?"
    # YES twice within 0.3 s (Play again ?, Same Players ?): no double click,
    # no full screen; the same challenge again, played as before.
    p.tap_element("answer-yes")
    p.wait_for(lambda: label() == "Yes: Same Players?", 5)
    p.tap_element("answer-yes")
    p.wait_for(lambda: not p.shown("answers"), 5)
    assert not js("return !!document.fullscreenElement"), "two taps on YES went to full screen"
    phone_taps_game(p, cells, pause=0.8)
    time.sleep(0.8)
    p.tap(320, 200)
    p.wait_for(lambda: p.shown("answers"), 15)
    assert (winner + " wins by " + by if winner else "A draw") in text("about")
    p.tap_element("answer-no")
    p.wait_for(lambda: p.state("ended") is True and p.shown("ended"), 10)
    assert js("return document.querySelectorAll('#below a').length") == 1, "Cy's challenge link stays"
    time.sleep(0.4)
    p.tap(320, 175)
    p.wait_for(lambda: p.state("runs") == 2 and p.shown("name-form"), 15)
    time.sleep(1)
    assert p.state("runs") == 2 and not p.state("ended"), "one tap, one new run: %s" % p.state("runs")
    assert not js("return !!document.fullscreenElement"), "no tap went to full screen"

    p.open(url + "index.html?against=" + code[:-3])
    p.wait_for(lambda: p.state("ended") is True, 20)
    notice = text("below")
    assert "challenge link" in notice and "--" not in notice and "/" not in notice, notice
    assert p.state("keysReceived") is None and not p.shown("ended"), "no game starts"
    p.tap_element("fresh-game")
    p.wait_for(lambda: p.state("waitingForKey") is True and js("return location.search") == "", 15)

    p.open(url + "index.html?replay=99")
    p.wait_for(lambda: p.state("ended") is True, 20)
    notice = text("below")
    assert "no game 99" in notice and "scores" not in notice and "--" not in notice, notice


def test_accessibility(p, url, quintgr, site, work):
    """The picture is named in the accessibility tree; the live region says
    each card and each placement; the page's texts and controls have a
    contrast of 4.5:1 at least; zoomed to 400 % the picture keeps a usable
    size, the end page too."""
    js = p.driver.execute_script
    p.open(url + "index.html?no-mouse&clock=" + CLOCK)
    p.wait_for_key_read()
    tree = p.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    named = [n for n in tree if (n.get("name") or {}).get("value") == "Quintagridell, the game's picture"]
    assert named and named[0]["role"]["value"] not in ("generic", "none"), "the picture in the tree: %s" % named
    js("window.qgSaid = []; new MutationObserver(() => qgSaid.push(document.getElementById('live').textContent))"
       ".observe(document.getElementById('live'), {childList: true, characterData: true, subtree: true});")
    p.press(NAMES[0], Keys.ENTER)
    p.wait_for_key_read()
    p.press(NAMES[1], Keys.ENTER)
    p.wait_for_key_read()
    for turn in range(2):
        for _player in range(2):
            p.press(*[ARROWS[m] for m in cell_moves(turn)], Keys.ENTER)
            p.wait_for_key_read()
    import re
    said = js("return qgSaid")
    heard = " ".join(said)
    cards = re.findall(r"Card \d+ of 25: the \w+ of \w+\.", heard)
    placed = re.findall(r"(?:Ann|Bob): row \d, column \d\. Ann \d+, Bob \d+\.", heard)
    assert len(cards) == 3 and len(placed) == 4, "the live region said: %s" % said
    assert len(said) >= 5, "the region changes with each card and placement: %s" % said
    assert placed[0].startswith("Ann: row 1, column 1. Ann ") and placed[0].endswith(", Bob 0."), placed[0]
    low = js("""
      const lum = (c) => { const v = c.match(/[0-9.]+/g).slice(0, 3).map((x) => { x /= 255;
        return x <= 0.03928 ? x / 12.92 : Math.pow((x + 0.055) / 1.055, 2.4); });
        return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2]; };
      const back = (e) => { for (; e; e = e.parentElement) { const b = getComputedStyle(e).backgroundColor;
        if (b && !b.startsWith('rgba(0, 0, 0, 0)') && b !== 'transparent') return b; } return 'rgb(0, 0, 0)'; };
      const out = [];
      const check = (e, colour) => { const a = lum(colour), b = lum(back(e));
        const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
        if (ratio < 4.5) out.push([e.id || e.tagName, colour, back(e), ratio.toFixed(2)]); };
      for (const e of document.querySelectorAll('#panel *, #ended *')) {
        if (e.children.length && e.tagName !== 'SELECT' && e.tagName !== 'LABEL') continue;
        check(e, getComputedStyle(e).color);
      }
      const field = document.getElementById('name-field');
      check(field, getComputedStyle(field, '::placeholder').color);
      return out;""")
    assert not low, "under 4.5:1: %s" % low
    # 400 %: a 1280x800 window seen as 320x200 CSS pixels.
    p.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                             {"width": 320, "height": 200, "deviceScaleFactor": 4, "mobile": False})
    size = lambda: js("const r = document.getElementById('screen').getBoundingClientRect(); return [r.width, r.height];")
    p.wait_for(lambda: size()[0] >= 250, 5)
    p.press(Keys.ESCAPE)
    p.wait_for_key_read()
    p.press("Y")
    p.wait_for(lambda: p.state("ended") is True, 10)
    import time
    time.sleep(0.3)
    assert size()[0] >= 250 and size()[1] >= 130, "the picture at 400 %% at the end: %s" % size()
    said = js("return qgSaid")
    assert any("Quit?" in t for t in said), "the question said: %s" % said[-3:]


def test_review_and_hints(p, url, quintgr, site, work):
    """The computer as a coach: ?review=CODE works out the code's review in a
    worker, the same text as `quintgr --review=CODE`, in 25 selectable rows,
    a row drawing the grid at that card in a small picture, and no task of
    the page's main thread over 50 ms. With ?hints the Hint button outlines
    the hard computer's cell as the native program's ? does."""
    import subprocess
    folder = os.path.join(work, "native-review")
    history = "--history=" + os.path.join(folder, "games")
    moments = [(n, l, k) for n, l, k in keyboard_game() if n != "rules"]
    r = page.run_native(quintgr, site, folder, ["--no-mouse", "--clock=" + CLOCK, "--deal=321", history],
                        native_script(moments, "key N"))
    assert r.returncode == 0, r.stderr
    code = subprocess.run([quintgr, history, "--games"], capture_output=True, text=True).stdout.split("\t")[6]
    native = subprocess.run([quintgr, "--review=" + code], capture_output=True, text=True, cwd=folder)
    assert native.returncode == 0, native.stderr

    p.open(url + "index.html?no-mouse&clock=%s&review=%s" % (CLOCK, code))
    p.wait_for_key_read()
    since = p.now()
    p.wait_for(lambda: p.driver.execute_script("return document.getElementById('review').dataset.done === 'true'"),
               90)
    rows, heading, summary = p.driver.execute_script(
        "const r = document.getElementById('review');"
        "return [[...r.querySelectorAll('#review-lines li')].map((li) => li.textContent),"
        "        r.querySelector('.heading').textContent, r.querySelector('.summary').textContent];")
    assert len(rows) == 25, rows
    assert heading + "\n" + "\n".join(rows) + "\n\n" + summary + "\n" == native.stdout, \
        "the page's review:\n%s\n%s\n%s\nthe native one:\n%s" % (heading, "\n".join(rows), summary, native.stdout)
    p.driver.find_elements("css selector", "#review-lines li")[9].click()
    shown = p.driver.execute_script(
        "const c = document.getElementById('review-grid');"
        "const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
        "let yellow = 0, cyan = 0, white = 0;"
        "for (let i = 0; i < d.length; i += 4) {"
        "  if (d[i] === 255 && d[i + 1] === 255 && d[i + 2] === 85) yellow++;"
        "  if (d[i] === 85 && d[i + 1] === 255 && d[i + 2] === 255) cyan++;"
        "  if (d[i] === 255 && d[i + 1] === 255 && d[i + 2] === 255) white++;"
        "}"
        "return [c.dataset.shown, !c.hidden && c.getClientRects().length > 0, yellow, cyan, white,"
        "        c.getBoundingClientRect().top >= document.getElementById('screen').getBoundingClientRect().bottom - 1];")
    assert shown[0] == "10" and shown[1] and shown[2] > 20 and shown[3] > 20 and shown[4] > 500 and shown[5], \
        "the small picture of card 10: %s" % shown
    long = p.long_tasks(since)
    assert not long, "main-thread tasks over 50 ms during the review: %s" % long
    print("  the review took %.1f s in the worker" % (
        int(p.driver.execute_script("return document.getElementById('review').dataset.ms")) / 1000), flush=True)

    # ?hints: the Hint button types ? for the game, which outlines the hard
    # computer's cell as natively.
    hinted = os.path.join(work, "native-hints")
    r = page.run_native(quintgr, site, hinted, ["--no-mouse", "--clock=" + CLOCK, "--deal=321", "--hints"],
                        "\n".join(["type Ann", "key Enter", "type Bob", "key Enter", "key ?"] + ["wait 0"] * 8
                                  + ["shot hint", ""]))
    p.open(url + "index.html?no-mouse&clock=%s&deal=321&hints" % CLOCK)
    p.wait_for_key_read()
    p.press("Ann", Keys.ENTER, "Bob", Keys.ENTER)
    p.wait_for_key_read()
    assert p.shown("hint-button") and p.driver.find_element("id", "hints").is_selected()
    p.driver.find_element("id", "hint-button").click()
    p.keys += 1
    expect_canvas(p, page.load_shot(hinted, "hint"), "the hint")


def computer_game(level, deal):
    """A keyboard game against the computer: the native run's end screen and
    the browser's keys, turn by turn."""
    lines = ["type " + NAMES[0], "key Enter"]
    turns = []
    for turn in range(25):
        moves = cell_moves(turn)
        lines += ["key " + m for m in moves] + ["key Enter"]
        turns.append([ARROWS[m] for m in moves] + [Keys.ENTER])
    lines += ["key Down"] + ["wait 0"] * 8 + ["shot end", "key N", ""]
    return "\n".join(lines), turns


# The clock's dial (centre 465, 13, radius 17): the page thinks in real
# time, which moves its virtual clock, while a headless run's computer thinks
# in no time at all.
CLOCK_DIAL = {(x, y) for x in range(447, 484) for y in range(0, 32)}


def play_computer_game(p, url, quintgr, site, folder, level, deal, ahead=False, extra=""):
    """Plays a keyboard game against the computer in the page and headless
    (with the deck and points file of site); the end screens must match but
    for the clock's hands, and no task of the page's main thread may take over
    50 ms from the name on. ahead: every other turn's keys are typed while the
    computer thinks, and wait. extra: more of the page's address."""
    script, turns = computer_game(level, deal)
    options = ["--no-mouse", "--clock=" + CLOCK, "--computer=" + level, "--deal=%d" % deal]
    r = page.run_native(quintgr, site, folder, options, script)
    assert r.returncode == 0, "native run: exit %d %s" % (r.returncode, r.stderr)
    want = page.load_shot(folder, "end")

    p.open(url + "index.html?no-mouse&clock=%s&computer=%s&deal=%d%s" % (CLOCK, level, deal, extra))
    p.wait_for_key_read()
    p.press(NAMES[0], Keys.ENTER)
    # A changed points file is learned on one thread in the worker first:
    # half a minute on an idle machine, more on a busy one.
    p.wait_for_key_read(timeout=240)
    since = p.now()
    for i, keys in enumerate(turns[:-1]):
        p.press(*keys)
        if ahead and i % 2 == 0:
            p.wait_for(lambda: p.state("keysReceived") >= p.keys, 10)
        else:
            p.wait_for_key_read(timeout=60)
    # The last card's end notice waits in a poll, which a key typed ahead ends.
    p.press(*turns[-1], Keys.ARROW_DOWN)
    p.wait_for_key_read(timeout=60)
    expect_canvas(p, want, "the end of the %s game" % level, ignore=CLOCK_DIAL)
    long = p.long_tasks(since)
    assert not long, "the %s game had main-thread tasks over 50 ms: %s" % (level, long)
    p.press("N")
    p.wait_for(lambda: p.state("ended") is True)
    # The points file's own warnings are the game's, as on the desktop.
    errors = [e["message"] for e in p.driver.get_log("browser") if e["level"] in ("SEVERE", "WARNING")
              and 'quintgr: points file \\"quintgr.ini\\"' not in e["message"]]
    assert not errors, "messages in the console: %s" % errors


def test_computer_games(p, url, quintgr, site, work):
    """?computer=LEVEL&deal=N plays the same game as --computer=LEVEL
    --deal=N, with the built-in values from their file; keys typed while it
    thinks wait for the player's turn."""
    # One folder for both, as one browser keeps one high-score list.
    folder = os.path.join(work, "native-computer")
    play_computer_game(p, url, quintgr, site, folder, "hard", 7)
    play_computer_game(p, url, quintgr, site, folder, "normal", 1234, ahead=True)


def test_points_control(p, url, quintgr, site, work):
    """The points control: the American points, and a quintgr.ini picked from
    disk (one that pays 60 for a flush), each learned by the workers while
    the page stays responsive (told round by round) and played as the
    headless run plays with that file; a file that sets no points is refused
    with a word why and changes nothing."""
    import shutil
    from selenium.webdriver.support.ui import Select

    def natives(name, ini):
        folder = os.path.join(work, "points-" + name)
        os.makedirs(folder)
        shutil.copy(os.path.join(site, "cards.tpg"), folder)
        with open(os.path.join(folder, "quintgr.ini"), "wb") as f:
            f.write(ini)
        return folder

    def pick(path):
        p.driver.execute_script("document.getElementById('points-file').hidden = false;")
        p.driver.find_element("id", "points-file").send_keys(path)

    with open(os.path.join(site, "american.ini"), "rb") as f:
        american = natives("american", f.read())
    with open(os.path.join(site, "quintgr.ini"), "rb") as f:
        text = f.read()
    flush = text.replace(b"Flush\r\n5\r\n", b"Flush\r\n60\r\n")
    assert flush != text
    flush_folder = natives("flush-60", flush)
    search = lambda: p.driver.execute_script("return location.search")

    p.open(url + "index.html?no-mouse&computer=easy")
    p.wait_for_key_read()
    Select(p.driver.find_element("id", "points")).select_by_value("american")
    p.wait_for(lambda: search() == "?no-mouse&computer=easy&points=american", 5)
    # One folder for both native games, as one browser keeps one high-score list.
    games = os.path.join(work, "points-games")
    play_computer_game(p, url, quintgr, american, games, "easy", 31, extra="&points=american")
    assert p.state("learned") == "12/12", "every round of the learning told: %r" % p.state("learned")

    p.open(url + "index.html?no-mouse")
    p.wait_for_key_read()
    nothing = os.path.join(work, "notes.ini")
    with open(nothing, "wb") as f:
        f.write(b"Flush 60\n")
    pick(nothing)
    p.wait_for(lambda: "sets no points" in p.driver.find_element("id", "status").text, 5)
    assert search() == "?no-mouse", "a refused file starts no run"
    pick(os.path.join(flush_folder, "quintgr.ini"))
    p.wait_for(lambda: search() == "?no-mouse&points=file", 5)
    p.wait_for_key_read()
    assert Select(p.driver.find_element("id", "points")).first_selected_option.text == "yours: quintgr.ini"
    play_computer_game(p, url, quintgr, flush_folder, games, "easy", 31, extra="&points=file")
    assert p.state("learned") == "12/12"


def test_phone_game(p, url, quintgr, site, work):
    """On a 390x844 touch screen: the picture stands at the top at full
    width; both names go in through the text field, a whole game is played
    by taps (no arrow drawn), and the questions are answered by the YES and
    NO buttons, with no error in the console."""
    deal = 99
    centre = lambda pl, c, r: (15 + pl * 355 + (c - 1) * 51 + 25, 40 + (r - 1) * 56 + 28)
    cells = [(k % 5 + 1, k // 5 + 1) for k in range(25)]
    lines = ["type " + NAMES[0], "key Enter", "type " + NAMES[1], "key Enter"]
    for c, r in cells:
        for player in (0, 1):
            lines += ["wait 300", "click %d %d" % centre(player, c, r)]
    lines += ["wait 300", "click 320 200"] + ["wait 100"] * 8 + ["shot end", "key N", ""]
    folder = os.path.join(work, "native-phone")
    r = page.run_native(quintgr, site, folder, ["--clock=" + CLOCK, "--deal=%d" % deal], "\n".join(lines))
    assert r.returncode == 0, "native run: exit %d %s" % (r.returncode, r.stderr)

    p.open(url + "index.html?clock=%s&deal=%d" % (CLOCK, deal))
    p.wait_for_key_read()
    rect = p.driver.execute_script(
        "const r = document.getElementById('screen').getBoundingClientRect(); return [r.left, r.top, r.width];")
    assert rect == [0, 0, 390], "the picture stands at the top at full width: %s" % rect
    field = p.driver.find_element("id", "name-field")
    for name in NAMES:
        p.wait_for(lambda: p.shown("name-form"), 5)
        p.tap_element("name-field")
        field.send_keys(name + "x")
        field.send_keys(Keys.BACKSPACE)
        p.tap_element("name-enter")
        p.keys += len(name) + 3
        p.wait_for(lambda: p.state("keysReceived") >= p.keys, 5)
    import time
    for c, r in cells:
        for player in (0, 1):
            time.sleep(0.35)
            p.tap(*centre(player, c, r))
    time.sleep(0.35)
    p.tap(320, 200)
    p.wait_for(lambda: p.shown("answers"), 10)
    expect_canvas(p, page.load_shot(folder, "end"), "the phone game's end", ignore=CLOCK_DIAL)
    # Play again ? YES; Same Players ? NO: the name prompt, with its field, again.
    p.tap_element("answer-yes")
    time.sleep(0.3)
    p.wait_for(lambda: p.shown("answers"), 5)
    p.tap_element("answer-no")
    p.wait_for(lambda: p.shown("name-form") and not p.shown("answers"), 10)
    errors = [e["message"] for e in p.driver.get_log("browser") if e["level"] in ("SEVERE", "WARNING")]
    assert not errors, "messages in the console: %s" % errors


def test_page_controls(p, url, quintgr, site, work):
    """The controls below the picture set the address's options: the
    opponent and the deal start a new run with them in the page, the sound
    switches at once; keys typed after using one reach the game."""
    from selenium.webdriver.support.ui import Select
    search = lambda: p.driver.execute_script("return location.search")
    fetched = lambda: p.driver.execute_script(
        "const out = {};"
        "for (const e of performance.getEntriesByType('resource'))"
        "  out[e.name.split('/').pop()] = [e.startTime, e.responseEnd];"
        "return out;")
    p.open(url + "index.html?no-mouse")
    p.wait_for_key_read()
    files = fetched()
    for name in ("cards.tpg", "quintgr.ini"):
        assert files[name][0] < files["quintgr.wasm"][1], "%s is fetched beside the wasm: %s" % (name, files)
    assert "ai_worker.js" not in files, "two players start no computer: %s" % sorted(files)
    assert p.shown("hint") and "Type a name" in p.driver.find_element("id", "hint").text
    assert not p.shown("name-form") and not p.shown("answers"), "no phone controls without touch"

    Select(p.driver.find_element("id", "opponent")).select_by_value("hard")
    p.wait_for(lambda: search() == "?no-mouse&computer=hard" and p.state("runs") == 2, 5)
    p.keys = 0
    p.wait_for_key_read()
    p.wait_for(lambda: "ai_worker.js" in fetched(), 5)  # the computer prepares at start-up

    Select(p.driver.find_element("id", "deal-kind")).select_by_value("number")
    number = p.driver.find_element("id", "deal-number")
    number.clear()
    number.send_keys("42", Keys.ENTER)
    p.wait_for(lambda: search() == "?no-mouse&computer=hard&deal=42" and p.state("runs") == 3, 5)
    p.keys = 0
    p.wait_for_key_read()
    assert Select(p.driver.find_element("id", "opponent")).first_selected_option.get_attribute("value") == "hard"
    assert p.driver.find_element("id", "deal-number").get_attribute("value") == "42"

    p.driver.execute_script("window.qgSameRun = true;")
    p.driver.find_element("id", "mute").click()
    p.wait_for(lambda: "mute" in search(), 5)
    assert search() == "?no-mouse&computer=hard&deal=42&mute"
    assert p.driver.execute_script("return window.qgSameRun === true") and p.state("muted") is True
    p.press("A")
    p.wait_for_key_read()


# Each file the page can miss: the address that needs it, where the page
# tells it (the message over the picture when nothing can be played, else
# the status line) and words of what still works.
MISSING_FILES = [
    ("quintgr.wasm", "", "message", "Nothing can be played"),
    ("quintgr.js", "", "message", "Nothing can be played"),
    ("cards.tpg", "", "message", "cannot deal"),
    ("quintgr.ini", "", "status", "built-in points"),
    ("quintgr-ai.wasm", "?computer", "status", "first free cell"),
    ("ai_worker.js", "?computer", "status", "first free cell"),
    ("quintgr-ai.js", "?computer", "status", "first free cell"),
    ("quintgr.values", "?computer", "status", "learns the points itself"),
]
# Words of the runtime's own messages, which never reach the page.
RUNTIME_WORDS = ("Aborted", "CompileError", "ASSERTIONS", "RuntimeError", "TypeError", "NetworkError", "/game")


def test_failures(p, url, quintgr, site, work):
    """A page that cannot start says why on the page: opened as a file
    (serve it over http), or with one of its files missing: one message
    that names the file as the player knows it, the server's answer, and
    what still works; never the runtime's own text. (How soon:
    tests/web/bench.py.)"""
    import shutil

    p.open("file://" + os.path.join(site, "index.html"))
    p.wait_for(lambda: p.shown("message"), 10)
    text = p.driver.find_element("id", "message").text
    assert "http" in text and "python3 -m http.server" in text, "file:// page: %r" % text
    for missing, address, where, still in MISSING_FILES:
        copy = os.path.join(work, "site-without-" + missing)
        shutil.copytree(site, copy, ignore=shutil.ignore_patterns(missing, "sw.js"))
        with page.site_server(copy) as other:
            p.open(other + "index.html" + address)
            p.wait_for(lambda: p.shown(where) and missing in p.driver.find_element("id", where).text, 15)
            text = p.driver.find_element("id", where).text
            assert still in text, "without %s: %r" % (missing, text)
            assert missing.endswith(".js") or "404" in text, "the server's answer is told: %r" % text
            everything = p.driver.execute_script("return document.body.innerText")
            assert not [w for w in RUNTIME_WORDS if w in everything], "without %s: %r" % (missing, everything)
            assert everything.count(missing) == 1, "one message without %s: %r" % (missing, everything)
            if where == "status":
                # The game plays on: the rules screen takes a name.
                if missing == "quintgr.ini":
                    # The message comes before the program runs; the key
                    # that ends its wait goes to the running program.
                    p.wait_for(lambda: p.driver.execute_script(
                        "return document.getElementById('screen').dataset.keysReceived !== undefined"), 15)
                    p.press(Keys.SPACE)
                p.wait_for_key_read()


def compressed_size(site, suffix):
    """The site's bytes as the server sends them: each file's compressed copy
    (suffix .br or .gz) where there is one, else the file."""
    total = 0
    for name in os.listdir(site):
        if not name.endswith((".gz", ".br")):
            packed = os.path.join(site, name + suffix)
            total += os.path.getsize(packed if os.path.exists(packed) else os.path.join(site, name))
    return total


def test_offline_after_one_visit(p, url, quintgr, site, work):
    """One visit to the default address downloads the site once (at most
    1.1 times its compressed size, the computer's files included); then,
    with the browser's HTTP cache cleared and the server gone, a game against
    the computer plays as the native one does."""
    with page.site_server(site) as own:
        p.open(own + "index.html")
        p.wait_for_key_read()
        # The worker takes the page over once it has stored the site.
        p.wait_for(lambda: p.driver.execute_script("return !!navigator.serviceWorker.controller"), 20)
        requests = page.served(own).requests
        sent, size = page.served(own).sent, compressed_size(site, ".br" if ("/quintgr.wasm", "br", 200) in requests else ".gz")
        assert sent <= 1.1 * size, "a first visit sent %d bytes for a site of %d: %s" % (sent, size, requests)
    p.driver.execute_cdp_cmd("Network.clearBrowserCache", {})
    play_computer_game(p, own, quintgr, site, os.path.join(work, "native-offline"), "hard", 5)


def test_new_build_offered(p, url, quintgr, site, work):
    """A returning visitor whose site has a new build is told below the
    picture; its reload button brings the new build in, whose stored copy
    replaces the old one."""
    import shutil
    copy = os.path.join(work, "site-next")
    shutil.copytree(site, copy)
    caches = lambda: p.driver.execute_async_script("caches.keys().then(arguments[arguments.length - 1]);")
    with page.site_server(copy) as own:
        p.open(own + "index.html")
        p.wait_for_key_read()
        p.wait_for(lambda: p.driver.execute_script("return !!navigator.serviceWorker.controller"), 20)
        old = caches()
        assert not p.shown("update"), "no notice before a new build"
        sw = os.path.join(copy, "sw.js")
        with open(sw) as f:
            text = f.read()
        with open(sw, "w") as f:
            f.write(text.replace("const VERSION = '", "const VERSION = 'next-"))
        p.driver.refresh()
        p.keys = 0
        p.wait_for_key_read()
        p.wait_for(lambda: p.shown("update"), 20)
        assert "A new version is ready" in p.driver.find_element("id", "update").text
        assert set(old) < set(caches()), "the new build is stored beside the old one until the player reloads"
        p.driver.find_element("id", "update-reload").click()
        p.wait_for(lambda: any(n.startswith("quintgr-next-") for n in caches()), 20)
        p.keys = 0
        p.wait_for_key_read()
        assert [n for n in caches() if n.startswith("quintgr-")] == [n.replace("quintgr-", "quintgr-next-") for n in old]
        assert not p.shown("update")


def main():
    site, quintgr = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    # Each test has a browser of its own, with storage of its own.
    tests = [test_keyboard_game_and_reload, test_two_pages_keep_both_games, test_mouse_clicks, test_computer_games,
             test_points_control, test_phone_game, test_page_controls, test_failures,
             test_offline_after_one_visit, test_new_build_offered, test_challenge_link,
             test_review_and_hints, test_keyboard_alone, test_phone_challenge, test_accessibility]
    only = os.environ.get("QG_WEB_ONLY")
    if only:
        tests = [t for t in tests if t.__name__ in only.split(",")]
    passed = failed = 0
    with tempfile.TemporaryDirectory(prefix="quintgr-web-") as work, page.site_server(site) as url:
        for t in tests:
            with page.browser(phone=t in (test_phone_game, test_phone_challenge)) as p:
                try:
                    t(p, url, quintgr, site, work)
                    passed += 1
                    print("PASS", t.__name__, flush=True)
                except Exception:
                    failed += 1
                    print("FAIL", t.__name__, flush=True)
                    traceback.print_exc()
                    for line in p.console()[-20:]:
                        print("  console:", line)
    print("browser: %d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
