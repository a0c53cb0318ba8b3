#!/usr/bin/python3
"""Serves the browser build: the right types for .wasm, .data and the manifest, the brotli or gzip copy
that ./web.sh build writes next to each file to browsers that accept it, and cache headers as a host
should send them: a file whose name carries its hash (blockwise.1a2b3c4d5e.wasm) may be kept for good
("immutable"); index.html and the service worker are checked every time, cheaply, against their ETag
and Last-Modified (a 304 answer has no body).

usage: serve.py DIR [PORT] [ADDRESS] [--api URL]
    PORT 0 picks a free one; ADDRESS defaults to 127.0.0.1. With --api http://127.0.0.1:8787 the page's
    online boards (/v1/...) are forwarded there, so the page talks to its own origin only; the client's
    address goes along in X-Forwarded-For (start blockwise-server with --behind-proxy to count it).
    Without --api, /v1/ answers 503.

With BW_SERVE_LOG=1 every answer is also printed as one JSON line on standard output (path, status, bytes
of the body as sent, encoding): the browser tests count a visit's bytes with it.
"""
import email.utils
import functools
import hashlib
import http.client
import http.server
import json
import os
import re
import sys
import threading
import urllib.parse

_OUT = threading.Lock()
HASHED = re.compile(r"\.[0-9a-f]{10}\.[a-z0-9]+$")
IMMUTABLE = "public, max-age=31536000, immutable"
REVALIDATE = "no-cache"


API_PREFIX = "/v1/"
API_MAX_BODY = 1 << 20  # far above the boards' own limit (64 KiB), which answers for itself
API_TIMEOUT = 60  # a submission waits for its replay


class Handler(http.server.SimpleHTTPRequestHandler):
    api = None  # (host, port) of blockwise-server, or None
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".js": "text/javascript",
        ".html": "text/html; charset=utf-8",
        ".webmanifest": "application/manifest+json",
        ".ttf": "font/ttf",
        ".otf": "font/otf",
    }

    def do_GET(self):
        if self.path.startswith(API_PREFIX):
            return self._forward()
        return super().do_GET()

    def do_HEAD(self):
        if self.path.startswith(API_PREFIX):
            return self._forward()
        return super().do_HEAD()

    def do_POST(self):
        if self.path.startswith(API_PREFIX):
            return self._forward()
        self._json(405, {"error": "only the online boards (/v1/) take POST here"})

    def _json(self, status, body):
        data = json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)
        self._record(status, len(data), None)

    def _forward(self):
        """Hands an online boards request to blockwise-server as it is and its answer back."""
        if not self.api:
            return self._json(503, {"error": "no online boards behind this page (serve.py --api URL)",
                                    "retry": True})
        try:
            length = int(self.headers.get("Content-Length") or 0)
        except ValueError:
            return self._json(400, {"error": "bad Content-Length"})
        if length < 0 or length > API_MAX_BODY:
            self.close_connection = True
            return self._json(413, {"error": "the request body is too large"})
        body = self.rfile.read(length) if length else None
        forwarded = self.headers.get("X-Forwarded-For")
        client = self.client_address[0]
        headers = {"Content-Type": self.headers.get("Content-Type", "application/json"),
                   # Ours is the last entry; what the client sent stays in front of it.
                   "X-Forwarded-For": f"{forwarded}, {client}" if forwarded else client}
        c = http.client.HTTPConnection(*self.api, timeout=API_TIMEOUT)
        try:
            c.request(self.command, self.path, body=body, headers=headers)
            r = c.getresponse()
            data = r.read()
            status, kind = r.status, r.getheader("Content-Type", "application/json")
        except (OSError, http.client.HTTPException):
            return self._json(502, {"error": "the online boards' server is not answering", "retry": True})
        finally:
            c.close()
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")  # a board is fresh on every read
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)
        self._record(status, len(data), None)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "File not found")
            self._record(404, 0, None)
            return None
        accepted = self.headers.get("Accept-Encoding", "")
        body_path, encoding = path, None
        for enc, ext in (("br", ".br"), ("gzip", ".gz")):
            if enc in accepted and os.path.isfile(path + ext):
                body_path, encoding = path + ext, enc
                break
        st = os.stat(body_path)
        tag = '"%s"' % hashlib.sha1(f"{body_path}:{st.st_size}:{st.st_mtime_ns}".encode()).hexdigest()[:20]
        modified = email.utils.formatdate(int(st.st_mtime), usegmt=True)
        cache = IMMUTABLE if HASHED.search(os.path.basename(path)) else REVALIDATE
        if self.headers.get("If-None-Match") == tag or (
                "If-None-Match" not in self.headers and self.headers.get("If-Modified-Since") == modified):
            self.send_response(304)
            self._validators(tag, modified, cache)
            self.end_headers()
            self._record(304, 0, None)
            return None
        f = open(body_path, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(st.st_size))
        self._validators(tag, modified, cache)
        self.end_headers()
        self._record(200, st.st_size if self.command != "HEAD" else 0, encoding)
        return f

    def _record(self, status, size, encoding):
        if os.environ.get("BW_SERVE_LOG") == "1":
            line = json.dumps({"path": self.path, "status": status, "bytes": size, "encoding": encoding})
            with _OUT:  # one whole line at a time: answers are sent from several threads
                sys.stdout.write(line + "\n")
                sys.stdout.flush()

    def _validators(self, tag, modified, cache):
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", modified)
        self.send_header("Cache-Control", cache)
        self.send_header("Vary", "Accept-Encoding")

    def log_message(self, fmt, *args):
        if os.environ.get("BW_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)


def api_address(url):
    """(host, port) of an http:// address with no path, or exits with a usage line."""
    u = urllib.parse.urlsplit(url)
    if u.scheme != "http" or not u.hostname or u.path not in ("", "/") or u.query:
        sys.exit(f"serve.py: --api takes an address like http://127.0.0.1:8787, not {url!r}")
    return u.hostname, u.port or 80


def main():
    args, api = [], None
    rest = sys.argv[1:]
    while rest:
        a = rest.pop(0)
        if a == "--api":
            if not rest:
                sys.exit("serve.py: --api needs an address")
            api = api_address(rest.pop(0))
        else:
            args.append(a)
    root = args[0] if len(args) > 0 else "build/web"
    port = int(args[1]) if len(args) > 1 else 8080
    address = args[2] if len(args) > 2 else "127.0.0.1"
    if address not in ("127.0.0.1", "localhost", "::1"):
        print(f"WARNING: serving {root} on {address}: every machine that can reach this one on the network can "
              "load it. Only do this on a network you trust, and stop it when done. Browsers keep the offline "
              "copy and installing for HTTPS and localhost only, so a phone gets the plain page.",
              file=sys.stderr, flush=True)
    Handler.api = api
    handler = functools.partial(Handler, directory=root)
    with http.server.ThreadingHTTPServer((address, port), handler) as httpd:
        host = address if ":" not in address else f"[{address}]"
        boards = f"; /v1/ to http://{api[0]}:{api[1]}" if api else ""
        print(f"Blockwise: http://{host}:{httpd.server_address[1]}/  (serving {root}{boards}; Ctrl-C stops)",
              flush=True)
        try:
            httpd.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
