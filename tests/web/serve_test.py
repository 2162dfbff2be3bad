#!/usr/bin/python3
"""make serve's server (web/serve.py) on the built site: what it sends for a
page, a versioned .wasm and a request outside the site.

  serve_test.py SITE_FOLDER
"""

import http.client
import os
import sys
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
from serve import make_server  # noqa: E402

SITE = None


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = make_server(SITE, quiet=True)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.wasm = next(n for n in sorted(os.listdir(SITE)) if n.endswith(".wasm"))

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()

    def get(self, path, **headers):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.server_address[1], timeout=10)
        connection.request("GET", path, headers=headers)
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def test_each_encoding_the_browser_takes_with_the_files_bytes(self):
        with open(os.path.join(SITE, self.wasm), "rb") as file:
            raw = file.read()
        cases = [("br, gzip", "br", ".br"), ("gzip;q=1, br;q=0", "gzip", ".gz"), ("", None, "")]
        for accept, encoding, suffix in cases:
            with self.subTest(accept=accept):
                response, body = self.get("/" + self.wasm, **{"Accept-Encoding": accept})
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader("Content-Type"), "application/wasm")
                self.assertEqual(response.getheader("Content-Encoding"), encoding)
                self.assertEqual(response.getheader("Vary"), "Accept-Encoding")
                with open(os.path.join(SITE, self.wasm + suffix), "rb") as file:
                    self.assertEqual(body, file.read())
                if not suffix:
                    self.assertEqual(body, raw)

    def test_versioned_files_are_kept_and_pages_revalidated(self):
        response, _ = self.get("/" + self.wasm)
        self.assertEqual(response.getheader("Cache-Control"), "public, max-age=31536000, immutable")
        for page in ("/alakzat-poli.html", "/", "/sw.js", "/alakzat-poli.webmanifest"):
            with self.subTest(page=page):
                response, _ = self.get(page, **{"Accept-Encoding": "br"})
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader("Cache-Control"), "no-cache")
                again, body = self.get(page, **{"Accept-Encoding": "br", "If-None-Match": response.getheader("ETag")})
                self.assertEqual((again.status, body), (304, b""))
        self.assertEqual(self.get("/alakzat-poli.webmanifest")[0].getheader("Content-Type"),
                         "application/manifest+json")

    def test_nothing_outside_the_site(self):
        for path in ("/../serve.py", "/%2e%2e/%2e%2e/etc/passwd", "/no-such-file.html"):
            with self.subTest(path=path):
                self.assertEqual(self.get(path)[0].status, 404)


if __name__ == "__main__":
    SITE = os.path.abspath(sys.argv.pop(1))
    unittest.main()
