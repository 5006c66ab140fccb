#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A static web server for the browser build (build-web/site), as a static
host serves it: each file's precompressed copy written by tools/web.sh
(FILE.br, FILE.gz) is sent when the browser accepts that encoding, with the
original's type, Content-Encoding and Vary: Accept-Encoding; conditional
requests (If-None-Match, If-Modified-Since) are answered 304. It counts the
bytes it sends (headers and bodies), for the benchmark of a first visit.

  python3 tools/web_serve.py FOLDER [PORT]     (default port 8000)"""

import email.utils
import functools
import http.server
import os
import sys
import threading
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
    ".png": "image/png", ".ini": "text/plain; charset=utf-8", ".json": "application/json",
}
# Most preferred first; the browser must accept it.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The encodings an Accept-Encoding header allows (q=0 excluded)."""
    found = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = params.strip()
        if q.startswith("q=") and float(q[2:] or 0) == 0:
            continue
        if name:
            found.add(name.strip().lower())
    return found


class Counter:
    def __init__(self):
        self.lock = threading.Lock()
        self.sent = 0
        self.requests = []  # (path, encoding or None, status) of each file asked for

    def add(self, n):
        with self.lock:
            self.sent += n

    def reset(self):
        with self.lock:
            self.sent = 0
            self.requests = []


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def __init__(self, *args, folder, counter, quiet, **kw):
        self.folder, self.counter, self.quiet = folder, counter, quiet
        super().__init__(*args, **kw)

    def setup(self):
        super().setup()
        counter, raw = self.counter, self.wfile

        class Counting:
            def write(self, data):
                counter.add(len(data))
                return raw.write(data)

            def __getattr__(self, name):
                return getattr(raw, name)

        self.wfile = Counting()

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def answer(self, body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        parts = [p for p in path.split("/") if p]
        if any(p in ("..", ".") or p.startswith(".") for p in parts):
            return self.fail(404)
        name = os.path.join(self.folder, *parts)
        if os.path.isdir(name):
            if not path.endswith("/"):
                return self.redirect(path + "/")
            name = os.path.join(name, "index.html")
        if not os.path.isfile(name) or name.endswith((".gz", ".br")):
            return self.fail(404)
        encoding, sent = None, name
        allowed = accepted(self.headers.get("Accept-Encoding"))
        for enc, suffix in ENCODINGS:
            if enc in allowed and os.path.isfile(name + suffix) and \
                    os.path.getmtime(name + suffix) >= os.path.getmtime(name):
                encoding, sent = enc, name + suffix
                break
        stat = os.stat(sent)
        tag = '"%x-%x%s"' % (stat.st_mtime_ns, stat.st_size, "-" + encoding if encoding else "")
        modified = email.utils.formatdate(os.stat(name).st_mtime, usegmt=True)
        fresh = self.headers.get("If-None-Match")
        if fresh is not None:
            not_modified = tag in [t.strip() for t in fresh.split(",")] or fresh.strip() == "*"
        else:
            since = self.headers.get("If-Modified-Since")
            try:
                not_modified = since is not None and \
                    email.utils.parsedate_to_datetime(since).timestamp() >= int(os.stat(name).st_mtime)
            except (TypeError, ValueError):
                not_modified = False
        self.counter.requests.append((path, encoding, 304 if not_modified else 200))
        if not_modified:
            self.send_response(304)
            self.common_headers(tag, modified, encoding)
            self.end_headers()
            return
        with open(sent, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.common_headers(tag, modified, encoding)
        self.end_headers()
        if body:
            self.wfile.write(data)

    def common_headers(self, tag, modified, encoding):
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", modified)
        # Every use asks whether the file changed (a 304 costs a few bytes), so a
        # new build is never mixed with files of an old one.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")

    def redirect(self, to):
        self.send_response(301)
        self.send_header("Location", to)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def fail(self, code):
        text = b"Not found\n"
        self.send_response(code)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(text)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(text)


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that drops a connection it no longer needs (a page
        # closed, a fetch given up) is no fault of the server's.
        if isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            return
        super().handle_error(request, client_address)


def make_server(folder, port=0, quiet=True, host="127.0.0.1"):
    """A threading server on host:port (0: any free port); its .counter
    holds the bytes sent."""
    counter = Counter()
    handler = functools.partial(Handler, folder=os.path.abspath(folder), counter=counter, quiet=quiet)
    server = Server((host, port), handler)
    server.daemon_threads = True
    server.counter = counter
    return server


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    server = make_server(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 8000, quiet=False)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
