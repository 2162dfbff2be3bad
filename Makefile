# The two entry points of the README: `make run` and `make test`.
# Both install what is missing, configure, build, and then run. Each target
# installs only its own group of packages (scripts/setup.sh GROUP): a first
# `make run` waits for none of the packages that only the tests use.
PROGRAM ?= alakzat-poli
PRESET  ?= dev

FUZZ_SECONDS ?= 60

# No "Entering directory" lines from the builds' own makes.
MAKEFLAGS += --no-print-directory

# The counts, times and ports a target takes (from make's command line or
# the environment), checked when its recipe is about to start, before
# anything is installed or built: a bad one stops make with one line saying
# what the setting accepts (scripts/numbers.sh), and status 2.
#   $(call check_number,SETTING,LEAST,MOST)    $(call check_settings,COMMAND)
quoted = '$(subst ','\'',$(1))'
check_settings = $(call refuse,$(shell $(1) 2>&1 >/dev/null))
refuse = $(if $(1),$(error $(1)))
check_number = $(call check_settings,scripts/numbers.sh '' $(1) $(call quoted,$($(1))) $(2) $(3))

.PHONY: setup configure build run test fuzz bench web

setup:
	@scripts/setup.sh run

configure: setup
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

# The program alone, not the tests.
run: configure
	@cmake --build --preset $(PRESET) --target $(PROGRAM)
	@scripts/run.sh build/$(PRESET)/programs/$(PROGRAM)/$(PROGRAM)

# The whole suite in the dev build, then again under the sanitizers, then
# each fuzz target for 10 seconds, then the browser build's suites, then the
# Windows build's under Wine: each a CMake workflow (configure, build, test;
# CMakePresets.json), run after the set-up so that the parts of the build
# that need a test package are in. Last, that a release is reproducible.
# Every suite runs even when one before it failed; a table of them ends the
# run. A suite is a name in TEST_SUITES and its target test-NAME: a
# workflow of that name needs no target of its own.
TEST_WORKFLOWS := dev asan fuzz web windows
TEST_SUITES := $(TEST_WORKFLOWS) check-reproducible
.PHONY: $(addprefix test-,$(TEST_SUITES))
test:
	@scripts/setup.sh test
	@scripts/test-suites.sh "$(MAKE)" $(TEST_SUITES)

$(addprefix test-,$(TEST_WORKFLOWS)): test-%:
	@cmake --workflow --preset $*

test-check-reproducible: check-reproducible

# Everything of the commit checked out, built from scratch in build/release,
# and its release in build/release/alakzat-<version>/ with SHA256SUMS. Signs
# the Windows programs when ALAKZAT_SIGN_CERT and ALAKZAT_SIGN_KEY name a
# certificate and its key (docs/releasing.md, "Signing").
.PHONY: release check-reproducible
release:
	@scripts/release.sh

# The release made in a pristine root of each Debian release, in
# build/releases/<release>/: a Debian package for each (needs root;
# scripts/release-roots.sh).
RELEASES ?= bookworm trixie
.PHONY: releases
releases:
	@scripts/release-roots.sh $(RELEASES)

# The Debian packages of make release and make releases, as Debian's archive
# checks one (needs root): lintian, then piuparts installing each into a
# minimal root of the Debian release it is built for, starting both
# programs there, and removing and purging it (tests/install/piuparts.sh).
RELEASE_DEBS = $(wildcard build/release/alakzat-*/alakzat_*.deb build/releases/*/alakzat-*/alakzat_*.deb)
.PHONY: check-package
check-package:
	@scripts/setup.sh check-package
	@$(if $(RELEASE_DEBS),,echo "check-package: no release's package: make release first" >&2; exit 1)
	@set -e; for deb in $(RELEASE_DEBS); do \
	  lintian --fail-on error,warning --tag-display-limit 0 "$$deb" 2>/dev/null; \
	  echo "lintian: $$deb: no error or warning"; tests/install/piuparts.sh "$$deb"; done

# The release made twice, in two fresh clones of the commit at different
# paths, under different umask, time zone and locale: every file must be
# the same.
check-reproducible:
	@scripts/check-reproducible.sh

# Both programs for 64-bit Windows, cross-built with MinGW-w64 in
# build/windows, then their installer and zip in build/windows/package/; the
# tests run them under Wine (ctest --preset windows).
.PHONY: windows
windows:
	@scripts/setup.sh windows
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows
	@cd build/windows && cpack

# The browser build (preset web, through emscripten) in build/web, and its
# static site in build/web/site: both programs' pages and an index.
web:
	@scripts/setup.sh web
	@cmake --preset web >/dev/null
	@cmake --build --preset web --target site

# The site on http://127.0.0.1:$(PORT)/, the loopback address alone, until
# Ctrl+C, through web/serve.py: the precompressed files with their encoding,
# the cache lifetimes a host should send. PORT is checked before the site is
# built (make web), which is why web is a step here and not a prerequisite.
PORT ?= 8000
.PHONY: serve
serve:
	$(call check_number,PORT,1,65535)
	@$(MAKE) web
	@/usr/bin/python3 web/serve.py --bind 127.0.0.1 --port $(PORT) build/web/site

# Each fuzz target for FUZZ_SECONDS seconds, in a clang build of its own.
fuzz:
	$(call check_number,FUZZ_SECONDS,1,604800)
	@scripts/setup.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	@FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --preset fuzz --timeout $$(( $(FUZZ_SECONDS) + 120 ))

# Start-up time, memory and instructions against bare Qt's, and the work behind a click,
# in a Release build of their own (build/bench); then the browser build's
# page weight and first drawing against static HTML; then the Windows
# programs' start-up under Wine against the same window in bare Win32.
# Times things: not a test.
BENCH_SETTINGS := BENCH_RUNS BENCH_COUNTED_RUNS BENCH_WEB_RUNS BENCH_SHAPED_RUNS BENCH_LIGHTHOUSE_RUNS \
                  BENCH_WINDOWS_RUNS
bench:
	$(call check_settings,env $(foreach s,$(BENCH_SETTINGS),$(s)=$(call quoted,$($(s)))) scripts/bench.sh --check-settings)
	@scripts/setup.sh bench web windows
	@scripts/bench.sh

# Both programs, their desktop entries and their icon under PREFIX; through
# sudo when PREFIX is not yours (PREFIX=~/.local needs none).
PREFIX ?= /usr/local
.PHONY: install package
install: build
	@if mkdir -p "$(PREFIX)" 2>/dev/null && [ -w "$(PREFIX)" ]; then \
	  cmake --install build/$(PRESET) --prefix "$(PREFIX)"; \
	else sudo cmake --install build/$(PRESET) --prefix "$(PREFIX)"; fi

# The Debian package of both, in build/$(PRESET)/package/; install it with
# `sudo apt-get install ./build/$(PRESET)/package/alakzat_*.deb`.
package: build
	@scripts/setup.sh package
	@cd build/$(PRESET) && cpack

# The README's pictures, docs/alakzat-poli.png and docs/alakzat-tipus.png,
# from the real programs on a virtual X server, worked by keyboard.
.PHONY: screenshots
screenshots: build
	@scripts/setup.sh screenshots
	@scripts/screenshots.sh build/$(PRESET) docs

# The Windows programs' pictures under Wine, docs/alakzat-*-windows*.png, at
# 100 % and at 200 %.
.PHONY: screenshots-windows
screenshots-windows: windows
	@scripts/setup.sh screenshots
	@scripts/screenshots-windows.sh build/windows docs
