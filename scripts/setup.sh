#!/usr/bin/env bash
# Installs the Debian packages (Debian 12 or 13) of one or more groups, and only those that
# are missing, so a second run costs a dpkg query.
#   scripts/setup.sh [GROUP]...   (default: run)
# run: building and running the programs; test: everything make test needs
# (a superset of run); the others are what one make target needs.
# EXTRA_PACKAGES names further packages to install with them.
set -euo pipefail

groups="$*"
as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    # A Debian installed with a root password gives its first user no sudo.
    echo "setup: installing needs root, and there is no sudo here. Run once, with root's password:" >&2
    echo "  su -c 'scripts/setup.sh $groups'" >&2
    echo "and then your command again." >&2
    exit 1
  fi
}

packages=()
npm_packages=

# apt's package lists, fetched once when this machine has none yet (a new
# machine's first apt-get update may not have run).
lists_fetched=
apt_lists() {
  if [[ -z $lists_fetched ]] && ! apt-cache show weston >/dev/null 2>&1; then
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -qq
    lists_fetched=1
  fi
}

# libweston's development package carries its major version in its name
# (libweston-10-dev in Debian 12, libweston-14-dev in 13): the newest the
# archive has, and weston-dev where the release puts weston.pc apart.
release_weston_dev() {
  apt_lists
  apt-cache pkgnames libweston- | grep -E '^libweston-[0-9]+-dev$' | sort -V | tail -n 1
  apt-cache show weston-dev >/dev/null 2>&1 && echo weston-dev
  return 0
}

# A new group is one more case here: its packages, and `add_group run` first
# when it builds or runs the programs. Add it to `test` if make test needs it.
add_group() {
  case $1 in
    run)  # build the programs and open one, on a virtual X server without a display
      packages+=(g++ cmake make git libgtest-dev qt6-base-dev libgl-dev)
      packages+=(qt6-wayland libqt6svg6 qt6-translations-l10n fonts-liberation2 locales)
      packages+=(librsvg2-bin)  # the window's icon drawn at each size by the build
      packages+=(xvfb xauth) ;;
    fuzz)  # the libFuzzer targets, built with the release's own clang
      packages+=(clang libclang-rt-dev) ;;
    bench)  # click benchmarks; watching windows appear on the X server; counting instructions
      add_group run
      packages+=(pkg-config libbenchmark-dev libxcb1-dev libxcb-damage0-dev valgrind) ;;
    screenshots)  # driving the real window by keyboard and taking its picture
      add_group run
      packages+=(x11-utils xdotool imagemagick) ;;
    package)  # the .deb, and lintian's and hardening-check's (devscripts) checks of it
      add_group run
      packages+=(dpkg-dev file lintian devscripts) ;;
    web)  # the browser build: emscripten (its Node and acorn come with it), GoogleTest's
          # sources to build for it; headless Chromium driven through WebDriver for its tests,
          # Firefox ESR (through WebDriver BiDi over wsproto's WebSocket) and WebKitGTK's
          # WebDriver with its MiniBrowser on a virtual display; npm for the closure compiler
          # and the audits
      packages+=(cmake make git googletest emscripten nodejs node-acorn)
      packages+=(chromium chromium-driver python3-selenium python3-wsproto fonts-liberation2)
      packages+=(brotli librsvg2-bin pngquant zopfli)  # the site's precompressed files; its icons drawn from the SVG
      packages+=(firefox-esr webkit2gtk-driver xvfb xauth)
      packages+=(python3-gi gir1.2-webkit2-4.1)  # WebKitGTK's view with its zoom, for the driver (tests/web/webkit_browser.py)
      command -v npm >/dev/null || packages+=(npm)
      npm_packages=1 ;;
    windows)  # both programs for Windows with MinGW-w64, their installer, and Wine with its fonts on a virtual X server
      packages+=(cmake make git locales googletest g++-mingw-w64-x86-64-posix)
      packages+=(wine wine64 fonts-wine libxrender1 libxrandr2 libxi6 libxcursor1 libxcomposite1 libxinerama1 libxfixes3)
      packages+=(xvfb xauth nsis icoutils librsvg2-bin)
      packages+=(osslsigncode) ;;  # signing them, and the suite's check of a signed package
    check-package)  # make check-package: lintian, and piuparts (with debootstrap) installing and purging the .deb
      packages+=(lintian piuparts debootstrap) ;;
    release)  # make release: the Debian package, the Windows packages, the site
      add_group package; add_group windows; add_group web ;;
    reproducible)  # make check-reproducible: two releases, one of them days later in its own clock,
                   # on a file system that lists folders backwards (disorderfs, through FUSE)
      add_group release
      packages+=(faketime disorderfs fuse3) ;;
    test)  # every suite of make test
      add_group run; add_group fuzz; add_group bench; add_group screenshots; add_group package; add_group web
      add_group windows; add_group reproducible
      packages+=(libgmock-dev libx11-dev)  # the tests' own libraries: GoogleMock; closing the real window
      packages+=(x11-xserver-utils)  # xrdb: an X server's Xft.dpi, as GNOME's Large Text sets it
      packages+=(at-spi2-core dbus-daemon python3-gi gir1.2-atspi-2.0 python3-pyatspi)  # the screen reader
      packages+=(orca speech-dispatcher speech-dispatcher-audio-plugins python3-speechd procps)  # a real screen reader, heard
      packages+=(weston $(release_weston_dev))  # the screen reader again, on a Wayland compositor with no X server
      packages+=(xdg-desktop-portal xdg-desktop-portal-gtk dconf-cli dconf-service dconf-gsettings-backend)  # GNOME's text size
      packages+=(libglib2.0-bin dbus-bin)  # as the settings portal reads it from dconf: gdbus, the bus's activation environment
      packages+=(desktop-file-utils appstream)  # checking the desktop entries and the metainfo
      packages+=(nginx libnginx-mod-http-brotli-static apache2) ;;  # the site under the hosts it ships configurations for
    *)
      echo "setup: unknown group '$1' (run, test, fuzz, bench, screenshots, package, check-package, web, windows, release, reproducible)" >&2
      exit 2 ;;
  esac
}

(($#)) || set -- run
for group in "$@"; do add_group "$group"; done
packages+=(locales)  # locale-gen, for the Hungarian locale below, whatever the group
packages+=(${EXTRA_PACKAGES:-})

declare -A seen=()
missing=()
for p in "${packages[@]}"; do
  [[ -n "${seen[$p]:-}" ]] && continue
  seen[$p]=1
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done


if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  # Another apt-get may be running (a second build, the system's own updates):
  # wait for its lock rather than fail.
  wait_lock=(-o DPkg::Lock::Timeout=900)
  as_root env DEBIAN_FRONTEND=noninteractive apt-get "${wait_lock[@]}" update -qq
  # The tests run nginx and Apache themselves, on free ports: their
  # packages' services are not started at install, where both would want
  # port 80 (Debian's policy-rc.d, for this install alone).
  policy=/usr/sbin/policy-rc.d
  if [[ " ${missing[*]} " =~ \ (nginx|apache2)\  && ! -e $policy ]]; then
    printf '#!/bin/sh\ncase "$1" in nginx|apache2|apache-htcacheclean) exit 101 ;; esac\nexit 0\n' | as_root tee $policy >/dev/null
    as_root chmod 755 $policy
    trap 'as_root rm -f '"$policy" EXIT
  fi
  as_root env DEBIAN_FRONTEND=noninteractive apt-get "${wait_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The Hungarian locale gives the comma decimal separator the programs are
# tested under, and `LANG=hu_HU.UTF-8 make run` shows; generate it once.
if ! locale -a 2>/dev/null | grep -qi '^hu_HU\.utf-\?8$'; then
  echo "setup: generating the hu_HU.UTF-8 locale"
  as_root sed -i 's/^# *\(hu_HU\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^hu_HU\.UTF-8 UTF-8' /etc/locale.gen || echo 'hu_HU.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null
fi

# The npm packages of the browser build (web/package-lock.json: the closure
# compiler) and of its tests (tests/package-lock.json: Lighthouse, axe-core,
# IBM's accessibility-checker-engine and html-validate), each into node_modules beside its lock, as the lock pins
# them; again only when the lock changed. A lock names exact versions where
# a package asks for "latest" (see the overrides), which an older npm could
# not read.
root=$(cd "$(dirname "$0")/.." && pwd)
# Root, for the user of the checkout (su -c), leaves the npm packages to the
# user's own run: they need no root, and root's files would stay in the way.
if [[ $(id -u) -eq 0 && $(stat -c %u "$root") -ne 0 ]]; then
  npm_packages=
fi
if [[ -n "$npm_packages" ]]; then
  for dir in "$root/web" "$root/tests"; do
    [[ -f "$dir/package-lock.json" ]] || continue
    if ! cmp -s "$dir/package-lock.json" "$dir/node_modules/.installed-lock.json"; then
      echo "setup: installing the npm packages of ${dir#"$root"/}/package-lock.json"
      (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null)
      cp "$dir/package-lock.json" "$dir/node_modules/.installed-lock.json"
    fi
  done
fi
