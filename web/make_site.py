#!/usr/bin/python3
"""Puts the browser build's static site together, after both programs are built.

  make_site.py --pages DIR --site DIR --version X.Y.Z --icon SVG
               --worker TEMPLATE --register JS --prerender JS --startup JS --closure-compiler EXE --forms-css CSS
               --host-configs DIR  PROGRAM_DIR...

--pages holds the pages as configured (each program's page, the index),
with their Content-Security-Policy; each PROGRAM_DIR a program's .js and
.wasm. Into --site, made anew:
- each program's page with its window as first drawn (prerender.js runs the
  built program under Node), its placing rules inline and hashed into the
  page's policy, the start-up script (--startup) right after it, hashed
  there too, the .wasm preloaded beside the .js, its manifest and theme;
- the .js and .wasm under names holding a hash of their content
  (alakzat-poli.1a2b3c4d.js), which may be cached for good; pages, the
  manifests, the icons and the service worker keep their names;
- the service worker registered from each program's .js;
- the icons drawn from the SVG (192 and 512 px, a maskable one), a web app
  manifest per program, and the service worker (sw.js) with the list of the
  site's files and a cache name of the version and a hash of them all;
- beside every text file and the .wasm, its .br and .gz;
- the host configurations of --host-configs (nginx.conf, .htaccess) with
  each page's policy in the headers they send.
The same inputs give the same bytes.
"""

import argparse
import base64
import gzip
import hashlib
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

THEME = "#2b579a"        # the window's caption bar
BACKGROUND = "#dfe3e8"   # the page behind the window
DISPLAY_NAMES = {
    "alakzat-poli": "Alakzat (virtuális metódus)",
    "alakzat-tipus": "Alakzat (típusvizsgálat)",
}
COMPRESSED = (".html", ".js", ".css", ".svg", ".webmanifest", ".json", ".wasm")


def short_hash(data):
    return hashlib.sha256(data).hexdigest()[:10]


def csp_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def write(path, data):
    with open(path, "wb") as file:
        file.write(data if isinstance(data, bytes) else data.encode())


def read(path):
    with open(path, "rb") as file:
        return file.read()


def prerender(node_script, program_js, program_wasm, forms_css):
    result = subprocess.run(["node", node_script, program_js, program_wasm, forms_css], check=True,
                            stdout=subprocess.PIPE, env={**os.environ, "LC_ALL": "C"})
    return json.loads(result.stdout)


def add_to_policy(page, directive, source):
    """The page's policy with one more source for a directive."""
    def extend(match):
        policy = match.group(2)
        parts = [p.strip() for p in policy.split(";")]
        for i, part in enumerate(parts):
            if part.split(" ")[0] == directive:
                parts[i] = part + " " + source
                break
        else:
            raise SystemExit(f"make_site: the page's policy has no {directive}")
        return match.group(1) + "; ".join(parts) + match.group(3)
    page, count = re.subn(r'(<meta http-equiv="Content-Security-Policy" content=")([^"]*)(")', extend, page)
    if count != 1:
        raise SystemExit("make_site: a program's page has no policy")
    return page


def minified(css):
    """The stylesheet without its comments and the blanks nothing needs."""
    css = re.sub(r"/\*.*?\*/", "", css, flags=re.S)
    css = re.sub(r"\s+", " ", css)
    css = re.sub(r"\s*([{};])\s*", r"\1", css)
    return re.sub(r",\s+", ",", css).strip()


def with_styles_minified(page):
    """Each inline style of the page minified, and its hash in the page's
    policy with it."""
    def minify(match):
        nonlocal page_policy
        text = match.group(2)
        short = minified(text)
        if csp_hash(text) not in page_policy:
            raise SystemExit("make_site: an inline style of a page is not in its policy")
        page_policy = page_policy.replace(csp_hash(text), csp_hash(short))
        return match.group(1) + short + match.group(3)
    policy = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)"', page)
    if not policy:
        return page
    page_policy = policy.group(1)
    page = re.sub(r"(<style[^>]*>)(.*?)(</style>)", minify, page, flags=re.S)
    return page.replace(policy.group(1), page_policy, 1)


def script_minified(path, closure_compiler):
    """The script as the closure compiler makes it small (its names kept
    where they are properties), without a line break at the end."""
    result = subprocess.run([closure_compiler, "--js", path, "--compilation_level", "SIMPLE",
                             "--language_out", "ECMASCRIPT_2017", "--charset", "UTF-8"],
                            check=True, stdout=subprocess.PIPE)
    return result.stdout.decode().strip()


def program_page(page, program, window, script, wasm, startup):
    """The configured page with the window in it, the start-up script
    after it, and the site's links."""
    css = window["css"]
    head = (f'<style id="alakzat-window-style">{css}</style>\n'
            f'<link rel="preload" href="{wasm}" as="fetch" type="application/wasm" crossorigin>\n'
            f'<link rel="manifest" href="{program}.webmanifest">\n'
            f'<meta name="theme-color" content="{THEME}">\n'
            f'<link rel="apple-touch-icon" href="icon-192.png">\n')
    if "</head>" not in page or "</main>" not in page:
        raise SystemExit(f"make_site: {program}'s page has no head or no main element")
    page = page.replace("</head>", head + "</head>", 1)
    # The window right inside the mount point, where the backend looks; the
    # start-up script runs as soon as the window is parsed, before the
    # first drawing.
    page = page.replace("</main>", window["html"] + f"\n<script>{startup}</script>\n</main>", 1)
    page = add_to_policy(page, "style-src", csp_hash(css))
    page = add_to_policy(page, "script-src", csp_hash(startup))
    old_script = f'<script src="{program}.js"></script>'
    if old_script not in page:
        raise SystemExit(f"make_site: {program}'s page does not load {program}.js")
    # Deferred: the window in the HTML is drawn whether or not the program
    # has arrived, and the program runs once the page is parsed.
    return page.replace(old_script, f'<script src="{script}" defer></script>')


def fewer_colours(png):
    """The PNG with a palette of 16 colours, packed as tightly as zopfli
    can: the drawing has a handful, its smoothed edges look the same, and
    the icon Chromium fetches with each page's manifest takes a third of
    the bytes."""
    quantized = subprocess.run(["pngquant", "--strip", "--speed", "1", "16", "-"], input=png, check=True,
                               stdout=subprocess.PIPE).stdout
    with tempfile.TemporaryDirectory(prefix="icon-") as folder:
        before, after = os.path.join(folder, "in.png"), os.path.join(folder, "out.png")
        write(before, quantized)
        subprocess.run(["zopflipng", "-y", "-m", before, after], check=True, stdout=subprocess.DEVNULL)
        return read(after)


def draw_icons(svg, site):
    """The manifest's icons: the drawing at 192 and 512 px, and a maskable
    one, the drawing inside the middle 70 % on the theme's background so that
    any mask's shape leaves it whole."""
    for size in (144, 192, 512):
        drawn = subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), svg], check=True,
                               stdout=subprocess.PIPE).stdout
        write(os.path.join(site, f"icon-{size}.png"), fewer_colours(drawn))
    inner = read(svg).decode()
    inner = re.sub(r"<\?xml[^>]*\?>", "", inner)
    opening = re.search(r"<svg\b[^>]*>", inner)
    placed = re.sub(r'\s(?:x|y|width|height)="[^"]*"', "", opening.group(0))
    placed = placed.replace("<svg", '<svg x="77" y="77" width="358" height="358"', 1)
    inner = inner[:opening.start()] + placed + inner[opening.end():]
    maskable = (f'<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">'
                f'<rect width="512" height="512" fill="{BACKGROUND}"/>{inner}</svg>')
    drawn = subprocess.run(["rsvg-convert", "-w", "512", "-h", "512"], input=maskable.encode(), check=True,
                           stdout=subprocess.PIPE).stdout
    write(os.path.join(site, "icon-maskable-512.png"), fewer_colours(drawn))
    return ["icon-144.png", "icon-192.png", "icon-512.png", "icon-maskable-512.png"]


def manifest(program):
    return json.dumps({
        "id": f"{program}.html",
        "name": DISPLAY_NAMES[program],
        "short_name": program,
        "description": DISPLAY_NAMES[program],
        "lang": "hu",
        "dir": "ltr",
        "start_url": f"{program}.html",
        "scope": "./",
        "display": "standalone",
        "theme_color": THEME,
        "background_color": BACKGROUND,
        "icons": [
            # 144 px: the size Chromium fetches with each page to check it can be installed.
            {"src": "icon-144.png", "sizes": "144x144", "type": "image/png", "purpose": "any"},
            {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {"src": "icon-maskable-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
        ],
    }, ensure_ascii=False, separators=(",", ":")) + "\n"


def host_configurations(folder, site):
    """Each configuration of the folder into the site, its @CSP(page)@ the
    policy that page's <meta> holds."""
    def policy(match):
        page = read(os.path.join(site, match.group(1))).decode()
        found = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)"', page)
        if not found:
            raise SystemExit(f"make_site: {match.group(1)} has no policy")
        return html.unescape(found.group(1))
    for name in ("nginx.conf", ".htaccess"):
        text = read(os.path.join(folder, name)).decode()
        write(os.path.join(site, name), re.sub(r"@CSP\(([^)]+)\)@", policy, text))


def compress(site, name):
    data = read(os.path.join(site, name))
    with open(os.path.join(site, name + ".gz"), "wb") as file:
        # No name and no time in the header: the same bytes every build.
        with gzip.GzipFile(filename="", mode="wb", fileobj=file, compresslevel=9, mtime=0) as packed:
            packed.write(data)
    packed = subprocess.run(["brotli", "-c", "-q", "11", "-w", "24"], input=data, check=True,
                            stdout=subprocess.PIPE).stdout
    write(os.path.join(site, name + ".br"), packed)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pages", required=True)
    parser.add_argument("--site", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--icon", required=True)
    parser.add_argument("--worker", required=True)
    parser.add_argument("--register", required=True, help="what registers the worker, added to each .js")
    parser.add_argument("--prerender", required=True)
    parser.add_argument("--startup", required=True, help="the script each program's page runs before its program")
    parser.add_argument("--closure-compiler", required=True, help="what makes the start-up script and the registration small")
    parser.add_argument("--forms-css", required=True, help="the DOM backend's stylesheet")
    parser.add_argument("--host-configs", required=True, help="the folder of nginx.conf and .htaccess")
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()

    site = args.site
    shutil.rmtree(site, ignore_errors=True)
    os.makedirs(site)
    files = []  # what the service worker keeps, pages first

    for folder in args.programs:
        program = os.path.basename(os.path.normpath(folder))
        js_file, wasm_file = (os.path.join(folder, program + suffix) for suffix in (".js", ".wasm"))
        window = prerender(args.prerender, js_file, wasm_file, args.forms_css)
        wasm = read(wasm_file)
        wasm_name = f"{program}.{short_hash(wasm)}.wasm"
        script = read(js_file).decode()
        # Where emscripten's loader names its .wasm: once (3.1.6), or in each
        # arm of a test for a data: URL (3.1.69). Every one is the same file.
        if f'"{program}.wasm"' not in script:
            raise SystemExit(f"make_site: {program}.js does not name {program}.wasm")
        script = (script.replace(f'"{program}.wasm"', f'"{wasm_name}"') + "\n"
                  + script_minified(args.register, args.closure_compiler)).encode() + b"\n"
        script_name = f"{program}.{short_hash(script)}.js"
        write(os.path.join(site, wasm_name), wasm)
        write(os.path.join(site, script_name), script)
        page = read(os.path.join(args.pages, program + ".html")).decode()
        startup = script_minified(args.startup, args.closure_compiler)
        page = with_styles_minified(program_page(page, program, window, script_name, wasm_name, startup))
        write(os.path.join(site, program + ".html"), page)
        write(os.path.join(site, program + ".webmanifest"), manifest(program))
        files += [program + ".html", script_name, wasm_name, program + ".webmanifest"]

    write(os.path.join(site, "index.html"), with_styles_minified(read(os.path.join(args.pages, "index.html")).decode()))
    shutil.copyfile(args.icon, os.path.join(site, "alakzat.svg"))
    files = ["index.html"] + files + ["alakzat.svg"] + draw_icons(args.icon, site)

    # One cache per version of the site: the project's version and a hash of
    # every file it holds, so that any change makes a new cache.
    everything = hashlib.sha256()
    for name in files:
        everything.update(name.encode() + b"\0" + read(os.path.join(site, name)) + b"\0")
    cache = f"alakzat-{args.version}-{everything.hexdigest()[:12]}"
    worker = read(args.worker).decode()
    worker = worker.replace("@CACHE@", json.dumps(cache)).replace("@FILES@", json.dumps(files))
    write(os.path.join(site, "sw.js"), worker)

    for name in sorted(os.listdir(site)):
        if name.endswith(COMPRESSED):
            compress(site, name)
    host_configurations(args.host_configs, site)
    return 0


if __name__ == "__main__":
    sys.exit(main())
