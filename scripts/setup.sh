#!/usr/bin/env bash
# Installs what building, running and testing the programs need on Debian 12,
# and only what is missing, so a second run costs a dpkg query.
set -euo pipefail

packages=(
  g++ cmake make git pkg-config
  libgtest-dev libgmock-dev
  qt6-base-dev libgl-dev
  qt6-translations-l10n
  xvfb xauth x11-utils xdotool imagemagick
  fonts-liberation2
  locales
)
packages+=(clang-14 libclang-rt-14-dev libx11-dev)  # fuzz targets; closing the real window
packages+=(libbenchmark-dev libxcb1-dev libxcb-damage0-dev)  # make bench: click benchmarks; watching windows appear
packages+=(at-spi2-core dbus-daemon python3-gi gir1.2-atspi-2.0 python3-pyatspi libqt6svg6 desktop-file-utils dpkg-dev file)  # screen-reader tests; the SVG icon; desktop entries and the .deb
packages+=(${EXTRA_PACKAGES:-})

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

as_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The Hungarian locale gives the comma decimal separator the programs are
# tested under; generate it once.
if ! locale -a 2>/dev/null | grep -qi '^hu_HU\.utf-\?8$'; then
  echo "setup: generating the hu_HU.UTF-8 locale"
  as_root sed -i 's/^# *\(hu_HU\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^hu_HU\.UTF-8 UTF-8' /etc/locale.gen || echo 'hu_HU.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null
fi
