#!/usr/bin/python3
"""Serves the browser build's site the way a host should (make serve).

  serve.py [--bind ADDRESS] [--port PORT] SITE    (127.0.0.1, 8000)

What it sends, which is what docs/hosting.md asks of any host:
- each file's type, the .wasm as application/wasm, the manifests as
  application/manifest+json;
- the precompressed .br or .gz beside a file when the browser takes that
  encoding, with Content-Encoding and Vary: Accept-Encoding;
- files whose name holds a hash of their content (alakzat-poli.1a2b3c4d5e.js)
  with a year's cache lifetime, immutable; everything else (the pages, the
  manifests, the icons, the service worker) to be revalidated on each use,
  by its ETag, answered with 304 when unchanged;
- each page's Content-Security-Policy, the one its <meta> holds, as a header
  too, and X-Content-Type-Options: nosniff with every file.
Only GET and HEAD, only the site's files inside SITE: not the hosts'
configurations beside them (nginx.conf, .htaccess).
"""

import argparse
import hashlib
import html
import http.server
import os
import re
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".wasm": "application/wasm",
    ".svg": "image/svg+xml",
    ".png": "image/png",
}
VERSIONED = re.compile(r"\.[0-9a-f]{10}\.[a-z]+$")
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
POLICY = re.compile(rb'<meta http-equiv="Content-Security-Policy" content="([^"]*)"')


def accepted_encodings(header):
    """The content codings a request's Accept-Encoding allows."""
    accepted = set()
    for part in (header or "").split(","):
        name, _, parameters = part.strip().partition(";")
        quality = 1.0
        match = re.search(r"q=([0-9.]+)", parameters)
        if match:
            try:
                quality = float(match.group(1))
            except ValueError:
                quality = 0.0
        if name and quality > 0:
            accepted.add(name.strip().lower())
    return accepted


class SiteHandler(http.server.BaseHTTPRequestHandler):
    """The site's files with their encodings and cache lifetimes; the
    folder is the class's `root`."""

    root = "."

    def do_GET(self):
        self.answer(with_body=True)

    def do_HEAD(self):
        self.answer(with_body=False)

    def answer(self, with_body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        root = os.path.realpath(self.root)
        file = os.path.realpath(os.path.join(root, path.lstrip("/")))
        name = os.path.basename(file)
        if (os.path.commonpath([root, file]) != root or not os.path.isfile(file) or name.startswith(".")
                or name == "nginx.conf"):
            self.send_error(404)
            return
        extension = os.path.splitext(name)[1]

        served, encoding = file, None
        accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
        for coding, suffix in ENCODINGS:
            if coding in accepted and os.path.isfile(file + suffix):
                served, encoding = file + suffix, coding
                break
        with open(served, "rb") as handle:
            body = handle.read()
        tag = '"' + hashlib.sha256(body).hexdigest()[:16] + '"'

        cache = "public, max-age=31536000, immutable" if VERSIONED.search(name) else "no-cache"
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            self.send_common(tag, cache)
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(extension, "application/octet-stream"))
        if extension == ".html":
            with open(file, "rb") as handle:
                policy = POLICY.search(handle.read())
            if policy:
                self.send_header("Content-Security-Policy", html.unescape(policy.group(1).decode()))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(len(body)))
        self.send_common(tag, cache)
        self.end_headers()
        if with_body:
            self.wfile.write(body)

    def version_string(self):
        return "alakzat"

    def send_common(self, tag, cache):
        self.send_header("ETag", tag)
        self.send_header("Cache-Control", cache)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")

    def log_message(self, format, *args):
        if not getattr(self.server, "quiet", False):
            super().log_message(format, *args)


def make_server(site, bind="127.0.0.1", port=0, quiet=False):
    handler = type("Handler", (SiteHandler,), {"root": os.path.abspath(site)})
    server = http.server.ThreadingHTTPServer((bind, port), handler)
    server.quiet = quiet
    server.daemon_threads = True
    return server


def main():
    parser = argparse.ArgumentParser(description="Serves the site as a host should; see the script's text.")
    parser.add_argument("site")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", default="8000")
    args = parser.parse_args()
    # Checked whole before anything is served; only here, so that the
    # scripts that import this module take nothing else with it.
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
    from checked_numbers import whole_number
    port = whole_number("--port", args.port, 1, 65535)
    server = make_server(args.site, args.bind, port)
    print(f"serving {args.site} on http://{args.bind}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
