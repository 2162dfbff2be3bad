#!/usr/bin/python3
"""The built site under the hosts it ships configurations for, and under
make serve's server: Debian's nginx with the site's nginx.conf and Debian's
Apache with its .htaccess, each run unprivileged from a folder of its own
(configuration, pid, logs) on 127.0.0.1 at free ports, with the site at a
server's root and in a sub-folder (/alakzat/). Every server must send each
file as serve.py does: its type, the .br or .gz the request takes with
Content-Encoding and Vary, a year and immutable for a hashed name, no-cache
and an ETag answered with 304 otherwise, each page's policy as a header,
nosniff, and nothing that is not one of the site's files. Then both
programs start in Chromium from each host.

  host_test.py SITE_FOLDER WORK_FOLDER
"""

import http.client
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "web"))
from serve import make_server  # noqa: E402
from checks import check, outcome, wait_until  # noqa: E402

YEAR = "public, max-age=31536000, immutable"
HASHED = re.compile(r"\.[0-9a-f]{10}\.[a-z]+$")
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
}
SUB_FOLDER = "/alakzat/"
# What a certificate authority fetches to check the host: not the site's,
# and not to be refused with its hidden files.
CHALLENGE = ".well-known/acme-challenge/token"
# Debian's Apache modules a shared host has, and its own mime.conf,
# deflate.conf and dir.conf, which the .htaccess must get along with.
APACHE_MODULES = ["mpm_event", "authz_core", "mime", "dir", "headers", "rewrite", "expires", "filter", "deflate",
                  "brotli"]


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for_port(port, process, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if process.poll() is not None:
            return False
        with socket.socket() as probe:
            if probe.connect_ex(("127.0.0.1", port)) == 0:
                return True
        time.sleep(0.05)
    return False


def policy_of(site, page):
    with open(os.path.join(site, page), encoding="utf-8") as file:
        found = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)"', file.read())
    return found.group(1).replace("&#x27;", "'").replace("&quot;", '"') if found else None


class Host:
    """A server of the site, started by `start` and stopped by `stop`;
    `roots` are (port, path prefix) of the site's places."""

    def __init__(self, name):
        self.name = name
        self.process = None
        self.roots = []

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def folder_for(work, name, site):
    """A fresh folder for a server's own files (configuration, pid, logs),
    which its master process alone reads, and the server's document root
    with the site at alakzat/: beside the site's copy, where its workers
    reach it as they reach the copy."""
    folder = os.path.join(work, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "logs"))
    docroot = os.path.join(os.path.dirname(site), name + "-docroot")
    os.makedirs(docroot)
    os.symlink(site, os.path.join(docroot, SUB_FOLDER.strip("/")))
    return folder, docroot


def start_nginx(site, work):
    host = Host("nginx")
    folder, docroot = folder_for(work, "nginx", site)
    ports = free_port(), free_port()
    temp = os.path.join(folder, "temp")
    os.makedirs(temp)
    user = "user nobody nogroup;\n" if os.geteuid() == 0 else ""
    config = f"""{user}daemon off;
pid {folder}/nginx.pid;
error_log {folder}/logs/error.log warn;
load_module /usr/lib/nginx/modules/ngx_http_brotli_static_module.so;
events {{ worker_connections 256; }}
http {{
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    sendfile on;
    gzip on;
    access_log {folder}/logs/access.log;
    client_body_temp_path {temp}/body;
    proxy_temp_path {temp}/proxy;
    fastcgi_temp_path {temp}/fastcgi;
    uwsgi_temp_path {temp}/uwsgi;
    scgi_temp_path {temp}/scgi;
    server {{
        listen 127.0.0.1:{ports[0]};
        root {site};
        include {site}/nginx.conf;
    }}
    server {{
        listen 127.0.0.1:{ports[1]};
        root {docroot};
        location {SUB_FOLDER} {{
            include {site}/nginx.conf;
        }}
    }}
}}
"""
    with open(os.path.join(folder, "nginx.conf"), "w") as file:
        file.write(config)
    host.process = subprocess.Popen(["/usr/sbin/nginx", "-p", folder, "-c", os.path.join(folder, "nginx.conf"),
                                     "-e", os.path.join(folder, "logs", "error.log")])
    host.roots = [(ports[0], "/"), (ports[1], SUB_FOLDER)]
    host.log = os.path.join(folder, "logs", "error.log")
    return host, ports


def start_apache(site, work):
    host = Host("apache")
    folder, docroot = folder_for(work, "apache", site)
    ports = free_port(), free_port()
    modules = "\n".join(f"LoadModule {m}_module /usr/lib/apache2/modules/mod_{m}.so" for m in APACHE_MODULES)
    user = "User nobody\nGroup nogroup\n" if os.geteuid() == 0 else ""
    config = f"""ServerRoot {folder}
ServerName 127.0.0.1
{user}PidFile {folder}/apache.pid
DefaultRuntimeDir {folder}
Mutex file:{folder} default
ErrorLog {folder}/logs/error.log
LogLevel warn
Listen 127.0.0.1:{ports[0]}
Listen 127.0.0.1:{ports[1]}
{modules}
Include /etc/apache2/mods-available/mime.conf
Include /etc/apache2/mods-available/deflate.conf
Include /etc/apache2/mods-available/dir.conf
AccessFileName .htaccess
<Directory />
    AllowOverride None
    Require all denied
</Directory>
<Directory {site}>
    Options FollowSymLinks
    AllowOverride All
    Require all granted
</Directory>
<Directory {docroot}>
    Options FollowSymLinks
    AllowOverride All
    Require all granted
</Directory>
<VirtualHost 127.0.0.1:{ports[0]}>
    DocumentRoot {site}
</VirtualHost>
<VirtualHost 127.0.0.1:{ports[1]}>
    DocumentRoot {docroot}
</VirtualHost>
"""
    with open(os.path.join(folder, "apache2.conf"), "w") as file:
        file.write(config)
    host.process = subprocess.Popen(["/usr/sbin/apache2", "-f", os.path.join(folder, "apache2.conf"),
                                     "-DFOREGROUND"])
    host.roots = [(ports[0], "/"), (ports[1], SUB_FOLDER)]
    host.log = os.path.join(folder, "logs", "error.log")
    return host, ports


def start_serve(site):
    host = Host("make serve")
    server = make_server(site, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    host.stop = lambda: (server.shutdown(), server.server_close())
    host.roots = [(server.server_address[1], "/")]
    return host


def get(port, path, **headers):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    connection.request("GET", path, headers=headers)
    response = connection.getresponse()
    body = response.read()
    connection.close()
    return response, body


def read(path):
    with open(path, "rb") as file:
        return file.read()


def site_files(site):
    """The files a browser asks for: not the compressed ones beside them,
    not the hosts' configurations."""
    return [name for name in sorted(os.listdir(site))
            if not name.endswith((".br", ".gz")) and not name.startswith(".") and name != "nginx.conf"]


def check_files(site, host, port, prefix):
    where = f"{host.name} at {prefix}"
    for name in site_files(site) + [""]:
        file = name or "index.html"
        extension = os.path.splitext(file)[1]
        for accept, coding, suffix in (("gzip, deflate, br", "br", ".br"), ("gzip;q=1, br;q=0", "gzip", ".gz"),
                                       ("", None, "")):
            if suffix and not os.path.isfile(os.path.join(site, file + suffix)):
                coding, suffix = None, ""
            what = f"{where}: {prefix}{name} taking {accept or 'no encoding'}"
            response, body = get(port, prefix + name, **{"Accept-Encoding": accept})
            if not check(response.status == 200, f"{what}: status {response.status}"):
                continue
            check(response.getheader("Content-Type") == TYPES[extension],
                  f"{what}: type {response.getheader('Content-Type')}")
            check(response.getheader("Content-Encoding") == coding,
                  f"{what}: encoding {response.getheader('Content-Encoding')}, not {coding}")
            check(body == read(os.path.join(site, file + suffix)), f"{what}: not the bytes of {file + suffix}")
            check("accept-encoding" in (response.getheader("Vary") or "").lower(),
                  f"{what}: Vary {response.getheader('Vary')}")
            check(response.getheader("X-Content-Type-Options") == "nosniff", f"{what}: no nosniff")
            check(response.getheader("Content-Language") is None,
                  f"{what}: Content-Language {response.getheader('Content-Language')}")
            cache = YEAR if HASHED.search(file) else "no-cache"
            check(response.getheader("Cache-Control") == cache,
                  f"{what}: Cache-Control {response.getheader('Cache-Control')}, not {cache}")
            policy = policy_of(site, file) if extension == ".html" else None
            check(response.getheader("Content-Security-Policy") == policy,
                  f"{what}: policy {response.getheader('Content-Security-Policy')}, not the page's {policy}")
            tag = response.getheader("ETag")
            if check(tag is not None, f"{what}: no ETag") and cache == "no-cache":
                again, body = get(port, prefix + name, **{"Accept-Encoding": accept, "If-None-Match": tag})
                check((again.status, body) == (304, b""), f"{what}: revalidated, status {again.status}")


def check_nothing_else(site, host, port, prefix):
    where = f"{host.name} at {prefix}"
    outside = ["../serve.py", "%2e%2e/%2e%2e/etc/passwd", "no-such-file.html", ".htaccess", "nginx.conf",
               "alakzat-poli.html/"]
    for path in outside:
        response, body = get(port, prefix + path)
        check(response.status in (400, 403, 404), f"{where}: {prefix}{path} answered {response.status}")
        check(b"root:" not in body and b"location" not in body and b"RewriteRule" not in body,
              f"{where}: {prefix}{path} gave away a file")


def check_pages_start(hosts):
    """Both programs from each host: the window taken over, a square
    recorded and listed."""
    from selenium.webdriver.common.by import By
    from browser_run import BrowserSession
    # Its own server goes unused: the pages come from the hosts.
    with BrowserSession(tempfile.gettempdir(), lang="hu-HU", window_size=(520, 680)) as session:
        driver = session.driver
        for host in hosts:
            for port, prefix in host.roots:
                for program in ("alakzat-poli", "alakzat-tipus"):
                    what = f"{host.name} at {prefix}: {program}"
                    driver.get(f"http://127.0.0.1:{port}{prefix}{program}.html")
                    if not check(wait_until(lambda: driver.execute_script(
                            "return document.documentElement.hasAttribute('data-alakzat-ready');")),
                            f"{what}: the program did not start"):
                        continue
                    driver.find_element(By.ID, "Edit1").send_keys("3")
                    driver.find_element(By.ID, "Edit2").send_keys("4")
                    driver.find_element(By.ID, "Button1").click()
                    driver.find_element(By.ID, "Button2").click()
                    check(wait_until(lambda: "Kerülete: 14 Területe: 12" in driver.find_element(By.ID, "Label5").text),
                          f"{what}: does not record and list")
                    errors = driver.execute_script(
                        "return (window.__browserRunConsole || []).filter(m => m[0] === 'error' || m[0] === 'uncaught');")
                    check(errors == [], f"{what}: errors in the page: {errors}")


def open_temp_folder():
    """The temporary folder if every folder on its way lets anyone through
    (a TMPDIR in a home folder of mode 0700 does not), else /tmp."""
    folder = os.path.realpath(tempfile.gettempdir())
    while True:
        if not os.stat(folder).st_mode & 0o001:
            return "/tmp"
        if folder == os.path.dirname(folder):
            return tempfile.gettempdir()
        folder = os.path.dirname(folder)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    site, work = (os.path.abspath(argument) for argument in sys.argv[1:])
    hosts = [start_serve(site)]
    # The servers serve a copy, and their document roots lie beside it: as
    # root their workers run as nobody, who may not reach into the build
    # tree (in a home folder of mode 0700, say); and the copy holds a
    # certificate's challenge as a host puts it there.
    copy = tempfile.mkdtemp(prefix="alakzat-hosts-", dir=open_temp_folder())
    os.chmod(copy, 0o755)
    served = os.path.join(copy, "site")
    shutil.copytree(site, served)
    os.makedirs(os.path.join(served, CHALLENGE.rsplit("/", 1)[0]))
    with open(os.path.join(served, CHALLENGE), "w") as file:
        file.write("challenge")
    try:
        for start in (start_nginx, start_apache):
            host, ports = start(served, work)
            hosts.append(host)
            for port in ports:
                if not check(wait_for_port(port, host.process), f"{host.name} did not start; its log:"):
                    if os.path.isfile(host.log):
                        print(open(host.log, encoding="utf-8", errors="replace").read())
                    return outcome("hosts")
        for host in hosts:
            for port, prefix in host.roots:
                check_files(site, host, port, prefix)
                check_nothing_else(site, host, port, prefix)
                if host.name != "make serve":
                    response, body = get(port, prefix + CHALLENGE)
                    check((response.status, body) == (200, b"challenge"),
                          f"{host.name} at {prefix}: a certificate's challenge answered {response.status}")
        check_pages_start(hosts)
    finally:
        for host in hosts:
            host.stop()
        shutil.rmtree(copy, ignore_errors=True)
    return outcome("hosts", "make serve, nginx and Apache send the site alike")


if __name__ == "__main__":
    sys.exit(main())
