#!/usr/bin/python3
"""Loads zonelens-shape's HTML design report in headless Chromium and checks it.

Usage: html_report_browser_check.py ZONELENS ZONELENS_SHAPE SOURCE_DIR

Makes the worked example's report and tor export with the designer, the page
from them with zonelens-shape --html, and then, through the DevTools protocol
on a pipe (standard library only):
  - the page loads with no console message of level error, no uncaught
    exception, and no request for anything but the page itself;
  - at 1024 pixels wide, both drawings (the profile and the pattern plot)
    are laid out at the size their width and height attributes give, and
    the page is no wider than the window;
  - a screenshot of the whole page is a 1024 pixels wide PNG in which each
    drawing's region holds ink: the lens's fill in the profile, the E-plane
    colour in the pattern plot and in the feed plot;
  - in each drawing no text's box overlaps another text's box, a point of a
    curve or of the lens outline (every polyline, polygon and path, sampled
    each pixel along its length with getPointAtLength), or a curve's marker,
    and none reaches past the drawing's edge.
The page is made six times: for the worked example, for its corrected lens
drawn three times stretched, for its lens of oblique steps, whose pattern
plot holds a third lens, for the worked example with its feed moved and a
defocus sweep, whose plot is a fourth drawing, for the worked example with
a band (its plot of the gain against frequency a fourth drawing after the
pattern's), and for the worked example with tolerances, whose histogram of
the samples' gains (bars, no curves) follows the pattern plot.
Before the pages, the same checks are tried on pages made to fail them (a
console error, an outside image, and texts over a curve and over each
other), so that a check that cannot see a fault does not pass silently.

Chromium is the program named by the CHROMIUM environment variable, or
chromium (then chromium-browser) on PATH. It runs with a fresh profile, and
without its sandbox only when this script runs as root.
"""

import base64
import fcntl
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

WINDOW_WIDTH = 1024
WINDOW_HEIGHT = 768
TIMEOUT_SECONDS = 60

# Colours the drawings use, as the program writes them.
LENS_FILL = (0xBC, 0xD7, 0xEE)
E_PLANE = (0x1C, 0x7E, 0xD6)

# The drawings of a page, in their order: each one's name, a colour it
# shows, and whether it draws curves. A page with a defocus sweep adds its
# plot; a page with a band has its plot after the pattern's; a page with
# tolerances the histogram of the samples' gains there, which has bars
# alone.
DRAWINGS = (("profile", LENS_FILL, True), ("pattern", E_PLANE, True), ("feed", E_PLANE, True))
DEFOCUS_DRAWINGS = DRAWINGS + (("defocus", E_PLANE, True),)
BAND_DRAWINGS = DRAWINGS[:2] + (("band", E_PLANE, True),) + DRAWINGS[2:]
TOLERANCE_DRAWINGS = DRAWINGS[:2] + (("histogram", E_PLANE, False),) + DRAWINGS[2:]

# Finds, in each svg of the page, the texts whose boxes (in page pixels)
# overlap another text's box, a sampled point of a polyline, polygon or
# path, or a marker's box (circles, and rects no larger than a marker), or
# reach past the svg's own box, where they would be cut off.
# Boxes are shrunk by half a pixel so that texts that merely touch pass.
OVERLAPS_SCRIPT = r"""
JSON.stringify([...document.querySelectorAll('svg')].map((svg, drawing) => {
  const shrink = 0.5;
  const box = element => {
    const r = element.getBoundingClientRect();
    return {left: r.left + shrink, top: r.top + shrink,
            right: r.right - shrink, bottom: r.bottom - shrink};
  };
  const meets = (a, b) => a.left < b.right && b.left < a.right &&
                          a.top < b.bottom && b.top < a.bottom;
  const inside = (p, b) => p.x > b.left && p.x < b.right && p.y > b.top && p.y < b.bottom;
  const edge = svg.getBoundingClientRect();
  const texts = [...svg.querySelectorAll('text')].map(t => ({text: t.textContent, box: box(t)}));
  const points = [];
  for (const curve of svg.querySelectorAll('polyline, polygon, path')) {
    const matrix = curve.getScreenCTM();
    const length = curve.getTotalLength();
    for (let at = 0; at <= length; at += 1) {
      const p = curve.getPointAtLength(at).matrixTransform(matrix);
      points.push({x: p.x, y: p.y});
    }
  }
  const markers = [...svg.querySelectorAll('circle, rect')]
      .filter(m => m.getBBox().width <= 8).map(box);
  const found = [];
  texts.forEach((a, i) => {
    texts.slice(i + 1).forEach(b => {
      if (meets(a.box, b.box)) found.push(`texts "${a.text}" and "${b.text}"`);
    });
    const point = points.find(p => inside(p, a.box));
    if (point) found.push(`text "${a.text}" and a curve at ${point.x.toFixed(1)},${point.y.toFixed(1)}`);
    if (markers.some(m => meets(a.box, m))) found.push(`text "${a.text}" and a marker`);
    if (a.box.left < edge.left || a.box.right > edge.right || a.box.top < edge.top ||
        a.box.bottom > edge.bottom) {
      found.push(`text "${a.text}" and the drawing's edge`);
    }
  });
  return {drawing, texts: texts.length, points: points.length, found};
}))
"""

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def find_chromium():
    named = os.environ.get("CHROMIUM")
    if named:
        return shutil.which(named) or named
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    sys.exit("html_report_browser_check: no chromium on PATH and CHROMIUM not set")


class Browser:
    """A headless Chromium driven over --remote-debugging-pipe: commands go
    in on its descriptor 3 and replies come out on its descriptor 4, each a
    JSON text ended by a NUL byte."""

    def __init__(self, program, scratch):
        profile_dir = os.path.join(scratch, "profile")
        self.log_path = os.path.join(scratch, "chromium.log")
        to_browser_read, to_browser_write = os.pipe()
        from_browser_read, from_browser_write = os.pipe()
        arguments = [
            program, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--user-data-dir=" + profile_dir, "--remote-debugging-pipe",
            "--window-size=%d,%d" % (WINDOW_WIDTH, WINDOW_HEIGHT),
        ]
        if os.geteuid() == 0:
            arguments.append("--no-sandbox")
        arguments.append("about:blank")

        # Chromium takes its commands on descriptor 3 and answers on 4. The
        # pipe ends are first moved above both, so that setting up one of
        # them cannot close the other; all of them are close-on-exec here.
        inbound = fcntl.fcntl(to_browser_read, fcntl.F_DUPFD_CLOEXEC, 10)
        outbound = fcntl.fcntl(from_browser_write, fcntl.F_DUPFD_CLOEXEC, 10)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.pid = os.posix_spawn(arguments[0], arguments, os.environ, file_actions=[
            (os.POSIX_SPAWN_OPEN, 0, os.devnull, os.O_RDONLY, 0),
            (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
            (os.POSIX_SPAWN_OPEN, 2, self.log_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
            (os.POSIX_SPAWN_DUP2, inbound, 3),
            (os.POSIX_SPAWN_DUP2, outbound, 4),
        ])
        os.close(inbound)
        os.close(outbound)
        self.commands = os.fdopen(to_browser_write, "wb", buffering=0)
        self.replies = os.fdopen(from_browser_read, "rb", buffering=0)
        self.pending = b""
        self.next_id = 0
        self.events = []

    def close(self):
        try:
            self.send("Browser.close")
        except (OSError, RuntimeError):
            pass
        for _ in range(100):
            if os.waitpid(self.pid, os.WNOHANG)[0] == self.pid:
                break
            time.sleep(0.1)
        else:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        self.commands.close()
        self.replies.close()

    def read_message(self):
        while b"\0" not in self.pending:
            chunk = self.replies.read(65536)
            if not chunk:
                with open(self.log_path, errors="replace") as log:
                    raise RuntimeError("chromium closed its DevTools pipe; it wrote:\n" + log.read())
            self.pending += chunk
        text, self.pending = self.pending.split(b"\0", 1)
        return json.loads(text)

    def send(self, method, params=None, session=None):
        """Sends a command and returns its result; events that arrive
        meanwhile are kept in self.events."""
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.commands.write(json.dumps(message).encode() + b"\0")
        while True:
            reply = self.read_message()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def wait_for(self, method, session):
        for index, event in enumerate(self.events):
            if event["method"] == method and event.get("sessionId") == session:
                return self.events.pop(index)
        while True:
            event = self.read_message()
            if event.get("method") == method and event.get("sessionId") == session:
                return event
            if "method" in event:
                self.events.append(event)


class LoadedPage:
    """What one page did while it loaded, and what it shows."""

    def __init__(self, browser, url):
        target = browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = browser.send("Target.attachToTarget",
                               {"targetId": target, "flatten": True})["sessionId"]
        self.browser = browser
        self.session = session
        for domain in ("Page", "Runtime", "Log", "Network"):
            browser.send(domain + ".enable", session=session)
        browser.send("Emulation.setDeviceMetricsOverride",
                     {"width": WINDOW_WIDTH, "height": WINDOW_HEIGHT,
                      "deviceScaleFactor": 1, "mobile": False}, session=session)
        browser.events = [e for e in browser.events if e.get("sessionId") != session]
        browser.send("Page.navigate", {"url": url}, session=session)
        browser.wait_for("Page.loadEventFired", session)
        # Let anything the load set off run before the page is looked at.
        self.evaluate("new Promise(done => setTimeout(done, 200))", wait=True)
        self.errors = []
        self.requests = []
        for event in browser.events:
            if event.get("sessionId") != session:
                continue
            method, params = event["method"], event["params"]
            if method == "Runtime.consoleAPICalled" and params["type"] in ("error", "assert"):
                self.errors.append("console.%s: %s" % (
                    params["type"],
                    " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])))
            elif method == "Runtime.exceptionThrown":
                self.errors.append("exception: " + params["exceptionDetails"].get("text", ""))
            elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
                self.errors.append("log: " + params["entry"]["text"])
            elif method == "Network.requestWillBeSent":
                self.requests.append(params["request"]["url"])

    def evaluate(self, expression, wait=False):
        result = self.browser.send("Runtime.evaluate",
                                   {"expression": expression, "returnByValue": True,
                                    "awaitPromise": wait}, session=self.session)
        if "exceptionDetails" in result:
            raise RuntimeError("evaluate: " + json.dumps(result["exceptionDetails"]))
        return result["result"].get("value")

    def screenshot(self):
        height = self.evaluate("document.documentElement.scrollHeight")
        data = self.browser.send("Page.captureScreenshot", {
            "format": "png", "captureBeyondViewport": True,
            "clip": {"x": 0, "y": 0, "width": WINDOW_WIDTH, "height": height, "scale": 1},
        }, session=self.session)["data"]
        return base64.b64decode(data)


def decode_png(data):
    """The width, height and rows of RGB triples of an 8-bit RGB or RGBA PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace != 0:
        raise ValueError("PNG of depth %d, colour type %d, interlace %d"
                         % (depth, colour_type, interlace))
    channels = 3 if colour_type == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                estimate = left + up - corner
                pa, pb, pc = abs(estimate - left), abs(estimate - up), abs(estimate - corner)
                nearest = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + nearest) & 0xFF
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, channels)])
        previous = line
    return width, height, rows


def near(colour, wanted, tolerance=24):
    return sum(abs(a - b) for a, b in zip(colour, wanted)) <= tolerance


def region_counts(rows, box, wanted):
    """Pixels in `box` (left, top, width, height) that are not white, and
    those near `wanted`."""
    left, top, width, height = (int(round(v)) for v in box)
    inked = matching = 0
    for y in range(max(0, top), min(len(rows), top + height)):
        row = rows[y]
        for x in range(max(0, left), min(len(row), left + width)):
            colour = row[x]
            if min(colour) < 240:
                inked += 1
            if near(colour, wanted):
                matching += 1
    return inked, matching


def self_check(browser, scratch):
    """The checks see a console error and an outside request."""
    bad = os.path.join(scratch, "bad.html")
    with open(bad, "w") as page:
        page.write("<!DOCTYPE html><title>bad</title><img src=\"http://127.0.0.1:9/x.png\">"
                   "<script>console.error(\"made to fail\")</script>")
    loaded = LoadedPage(browser, "file://" + bad)
    check(any("made to fail" in error for error in loaded.errors),
          "self-check: a console error went unseen: %r" % loaded.errors)
    check(any(url.startswith("http://127.0.0.1:9/") for url in loaded.requests),
          "self-check: an outside request went unseen: %r" % loaded.requests)

    crossed = os.path.join(scratch, "crossed.html")
    with open(crossed, "w") as page:
        page.write("<!DOCTYPE html><title>crossed</title>"
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
                   "<polyline fill=\"none\" stroke=\"black\" points=\"0,50 200,50\"/>"
                   "<text x=\"10\" y=\"55\">over the curve</text>"
                   "<text x=\"10\" y=\"90\">one</text><text x=\"20\" y=\"92\">two</text>"
                   "<text x=\"120\" y=\"20\">past the edge</text>"
                   "</svg>")
    found = json.loads(LoadedPage(browser, "file://" + crossed).evaluate(OVERLAPS_SCRIPT))[0]
    check(any("over the curve" in f and "curve at" in f for f in found["found"]),
          "self-check: a text over a curve went unseen: %r" % found)
    check(any('texts "one" and "two"' in f for f in found["found"]),
          "self-check: overlapping texts went unseen: %r" % found)
    check(any('"past the edge" and the drawing\'s edge' in f for f in found["found"]),
          "self-check: a text past the drawing's edge went unseen: %r" % found)


def make_pages(zonelens, shape, source_dir, scratch):
    with open(os.path.join(source_dir, "examples", "worked.ans"), "rb") as answers:
        with open(os.path.join(scratch, "worked.ans"), "wb") as copy:
            copy.write(answers.read())
    subprocess.run([zonelens], input=b"1\nworked.ans\n", cwd=scratch, check=True,
                   stdout=subprocess.DEVNULL, timeout=TIMEOUT_SECONDS)
    subprocess.run([shape, "worked.tor", "--report", "worked.txt", "--html", "worked.html"],
                   cwd=scratch, check=True, timeout=TIMEOUT_SECONDS, stderr=subprocess.DEVNULL)
    subprocess.run([shape, "worked.tor", "--report", "worked.txt", "--corrected-steps",
                    "--svg-axial-scale", "3", "--html", "corrected.html"],
                   cwd=scratch, check=True, timeout=TIMEOUT_SECONDS, stderr=subprocess.DEVNULL)
    subprocess.run([shape, "worked.tor", "--report", "worked.txt", "--oblique-steps",
                    "--html", "oblique.html"],
                   cwd=scratch, check=True, timeout=TIMEOUT_SECONDS, stderr=subprocess.DEVNULL)
    subprocess.run([shape, "worked.tor", "--report", "worked.txt", "--feed-offset", "0.25",
                    "--defocus", "-3:3", "--html", "defocus.html"],
                   cwd=scratch, check=True, timeout=TIMEOUT_SECONDS, stderr=subprocess.DEVNULL)
    subprocess.run([shape, "worked.tor", "--report", "worked.txt", "--band", "0.9:1.1",
                    "--html", "band.html"],
                   cwd=scratch, check=True, timeout=TIMEOUT_SECONDS, stderr=subprocess.DEVNULL)
    subprocess.run([shape, "worked.tor", "--report", "worked.txt", "--permittivity-tolerance",
                    "0.05", "--surface-tolerance", "0.02", "--html", "tolerances.html"],
                   cwd=scratch, check=True, timeout=TIMEOUT_SECONDS, stderr=subprocess.DEVNULL)
    return [(os.path.join(scratch, name), drawings) for name, drawings in
            (("worked.html", DRAWINGS), ("corrected.html", DRAWINGS),
             ("oblique.html", DRAWINGS), ("defocus.html", DEFOCUS_DRAWINGS),
             ("band.html", BAND_DRAWINGS), ("tolerances.html", TOLERANCE_DRAWINGS))]


def check_page(browser, path, drawings):
    with open(path, encoding="utf-8") as page:
        text = page.read()
    declared = [(float(w), float(h)) for w, h in re.findall(
        r'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="([0-9.]+)" '
        r'height="([0-9.]+)"', text)]
    check(len(declared) == len(drawings),
          "expected %d drawings, found %d" % (len(drawings), len(declared)))

    loaded = LoadedPage(browser, "file://" + os.path.abspath(path))
    check(not loaded.errors, "console errors: %r" % loaded.errors)
    page_url = "file://" + os.path.abspath(path)
    outside = [url for url in loaded.requests if url != page_url]
    check(not outside, "requests beyond the page: %r" % outside)

    boxes = loaded.evaluate(
        "JSON.stringify([...document.querySelectorAll('svg')].map(svg => {"
        " const box = svg.getBoundingClientRect();"
        " return [box.left + window.scrollX, box.top + window.scrollY, box.width, box.height];"
        "}))")
    boxes = json.loads(boxes)
    check(len(boxes) == len(drawings),
          "the browser shows %d drawings, not %d" % (len(boxes), len(drawings)))
    for (left, top, width, height), (want_width, want_height) in zip(boxes, declared):
        check(abs(width - want_width) < 0.5 and abs(height - want_height) < 0.5,
              "a drawing laid out %.2f x %.2f, not %.2f x %.2f"
              % (width, height, want_width, want_height))
        check(left >= 0 and left + width <= WINDOW_WIDTH,
              "a drawing runs outside the window: left %.1f, width %.1f" % (left, width))
    page_width = loaded.evaluate("document.documentElement.scrollWidth")
    check(page_width <= WINDOW_WIDTH, "the page is %d pixels wide" % page_width)

    width, height, rows = decode_png(loaded.screenshot())
    check(width == WINDOW_WIDTH, "the screenshot is %d pixels wide" % width)
    document_height = loaded.evaluate("document.documentElement.scrollHeight")
    check(height == document_height,
          "the screenshot is %d pixels high, the page %d" % (height, document_height))
    for box, (what, colour, _) in zip(boxes, drawings):
        inked, matching = region_counts(rows, box, colour)
        area = box[2] * box[3]
        check(inked > 0.01 * area, "the %s drawing is blank: %d inked pixels" % (what, inked))
        check(matching > 200, "the %s drawing lacks its colour %r: %d pixels"
              % (what, colour, matching))

    for drawing, (what, _, curves) in zip(json.loads(loaded.evaluate(OVERLAPS_SCRIPT)), drawings):
        check(drawing["texts"] > 3 and (drawing["points"] > 100 or not curves),
              "%s: the %s drawing's texts and curves were not found: %r" % (path, what, drawing))
        for overlap in drawing["found"]:
            check(False, "%s: in the %s drawing, %s overlap" % (path, what, overlap))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    zonelens, shape, source_dir = sys.argv[1:]
    scratch = tempfile.mkdtemp(prefix="zonelens-html-")
    browser = None
    try:
        pages = make_pages(zonelens, shape, source_dir, scratch)
        browser = Browser(find_chromium(), scratch)
        self_check(browser, scratch)
        for page, drawings in pages:
            check_page(browser, page, drawings)
    finally:
        if browser:
            browser.close()
        shutil.rmtree(scratch, ignore_errors=True)
    for failure in failures:
        print("FAILED: " + failure)
    if failures:
        sys.exit(1)
    print("the HTML reports load cleanly and show their drawings at their size, no label over "
          "another, a curve or the lens outline")


if __name__ == "__main__":
    main()
