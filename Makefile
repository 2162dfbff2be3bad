# The two entry points of the README: `make run` and `make test`.
# Both install what is missing, configure, build, and then run.
PROGRAM ?= alakzat-poli
PRESET  ?= dev

.PHONY: setup configure build run test

setup:
	@scripts/setup.sh

configure: setup
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

run: build
	@scripts/run.sh build/$(PRESET)/programs/$(PROGRAM)/$(PROGRAM)

test: build
	@ctest --preset $(PRESET)
