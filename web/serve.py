#!/usr/bin/env python3
"""Serves the web build as a phone should get it: gzip (level 6) for what
compresses, the right MIME types (application/wasm, application/manifest+json),
and revalidation by ETag, so the service worker's first install costs no second
download; the headers of the site's _headers file (the page's preloads, the
caching rules, the content security policy), as a static host that reads such
a file sends them. Python's standard library only.

    python3 web/serve.py [--port 8000] [--bind ADDRESS] [SITE_DIR]

SITE_DIR defaults to build-web/site. It listens on 127.0.0.1 (this machine
only) unless --bind says otherwise: --bind 0.0.0.0 for a phone on the same
network. The line "serving http://HOST:PORT/" says where it listens (--port
0: any free port).
"""
import argparse
import gzip
import hashlib
import http.server
import os
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".pack": "application/octet-stream",
    ".png": "image/png",
    ".mp3": "audio/mpeg",
}
# Already compressed: gzip would only cost time.
NO_GZIP = {".png", ".mp3"}


class Site:
    """The folder's files, read and compressed once (they change only with a new build)."""

    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.cache = {}
        self.extra = (None, {})  # the _headers file's (mtime, headers by path)

    def headers(self, url_path):
        """The extra headers for a path, from _headers as it is now."""
        file = os.path.join(self.root, "_headers")
        try:
            mtime = os.stat(file).st_mtime_ns
        except OSError:
            mtime = None
        if mtime != self.extra[0]:
            self.extra = (mtime, read_headers(file) if mtime is not None else {})
        return self.extra[1].get(url_path, [])

    def get(self, url_path):
        rel = urllib.parse.unquote(url_path).lstrip("/") or "index.html"
        full = os.path.realpath(os.path.join(self.root, rel))
        if not full.startswith(self.root + os.sep) or not os.path.isfile(full) or os.path.basename(full) == "_headers":
            return None
        st = os.stat(full)
        key = (full, st.st_mtime_ns, st.st_size)
        if key not in self.cache:
            with open(full, "rb") as f:
                body = f.read()
            ext = os.path.splitext(full)[1]
            packed = None if ext in NO_GZIP else gzip.compress(body, compresslevel=6, mtime=0)
            tag = '"' + hashlib.sha256(body).hexdigest()[:32] + '"'
            self.cache[key] = (TYPES.get(ext, "application/octet-stream"), body, packed, tag)
        return self.cache[key]


def read_headers(file):
    """A static host's _headers file: a path on a line of its own, then its
    headers indented below it ("  Name: value"); # starts a comment. Exact
    paths only (the build writes no patterns)."""
    out = {}
    try:
        with open(file, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError:
        return out
    current = None
    for line in lines:
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        if not line[0].isspace():
            current = out.setdefault(line.strip(), [])
        elif current is not None and ":" in line:
            name, value = line.strip().split(":", 1)
            current.append((name.strip(), value.strip()))
    return out


class Handler(http.server.BaseHTTPRequestHandler):
    site = None
    protocol_version = "HTTP/1.1"

    def do_GET(self, head=False):
        found = self.site.get(urllib.parse.urlsplit(self.path).path)
        if found is None:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        ctype, body, packed, tag = found
        extra = self.site.headers(urllib.parse.urlsplit(self.path).path)
        self.send_response(304 if self.headers.get("If-None-Match") == tag else 200)
        self.send_header("Content-Type", ctype)
        self.send_header("ETag", tag)
        # As _headers says (the build's files named by their content are kept
        # for good, the page and the worker asked again, its security policy);
        # anything it does not name is revalidated, so a new build shows at once.
        if not any(name.lower() == "cache-control" for name, _ in extra):
            self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")
        for name, value in extra:
            self.send_header(name, value)
        if self.headers.get("If-None-Match") == tag:
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if packed is not None and "gzip" in self.headers.get("Accept-Encoding", ""):
            body = packed
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if not head:
            self.wfile.write(body)

    def do_HEAD(self):
        self.do_GET(head=True)

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            super().log_message(fmt, *args)


def main():
    ap = argparse.ArgumentParser(description="Serve the web build with gzip and the right MIME types.")
    ap.add_argument("site", nargs="?", default="build-web/site")
    ap.add_argument("--port", type=int, default=8000)
    ap.add_argument("--bind", default="127.0.0.1",
                    help="address to listen on (default 127.0.0.1, this machine only; 0.0.0.0 for every interface, "
                         "e.g. a phone on the same network)")
    ap.add_argument("--quiet", action="store_true", help="no line per request")
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.site, "index.html")):
        sys.exit(f"serve.py: no index.html in {a.site} (make web builds it)")
    Handler.site = Site(a.site)
    server = http.server.ThreadingHTTPServer((a.bind, a.port), Handler)
    server.quiet = a.quiet
    host, port = server.server_address[:2]
    print(f"serving http://{host}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
