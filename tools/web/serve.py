#!/usr/bin/python3
"""Serves the browser build: the right types for .wasm, .data and the manifest, the brotli or gzip copy
that ./web.sh build writes next to each file to browsers that accept it, and cache headers as a host
should send them: a file whose name carries its hash (blockwise.1a2b3c4d5e.wasm) may be kept for good
("immutable"); index.html and the service worker are checked every time, cheaply, against their ETag
and Last-Modified (a 304 answer has no body).

usage: serve.py DIR [PORT] [ADDRESS]    (PORT 0 picks a free one; ADDRESS defaults to 127.0.0.1)

With BW_SERVE_LOG=1 every answer is also printed as one JSON line on standard output (path, status, bytes
of the body as sent, encoding): the browser tests count a visit's bytes with it.
"""
import email.utils
import functools
import hashlib
import http.server
import json
import os
import re
import sys
import threading

_OUT = threading.Lock()
HASHED = re.compile(r"\.[0-9a-f]{10}\.[a-z0-9]+$")
IMMUTABLE = "public, max-age=31536000, immutable"
REVALIDATE = "no-cache"


class Handler(http.server.SimpleHTTPRequestHandler):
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


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "build/web"
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    address = sys.argv[3] if len(sys.argv) > 3 else "127.0.0.1"
    if address not in ("127.0.0.1", "localhost", "::1"):
        print(f"WARNING: serving {root} on {address}: every machine that can reach this one on the network can "
              "load it. Only do this on a network you trust, and stop it when done. Browsers keep the offline "
              "copy and installing for HTTPS and localhost only, so a phone gets the plain page.",
              file=sys.stderr, flush=True)
    handler = functools.partial(Handler, directory=root)
    with http.server.ThreadingHTTPServer((address, port), handler) as httpd:
        host = address if ":" not in address else f"[{address}]"
        print(f"Blockwise: http://{host}:{httpd.server_address[1]}/  (serving {root}; Ctrl-C stops)", flush=True)
        try:
            httpd.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
