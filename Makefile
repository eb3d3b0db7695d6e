# make run   - install what is missing, build, create a demo data directory if none, start ZORFILES
# make test  - install what is missing, build from scratch, run every test
# make bench - build the benchmarks in Release and print the results table
DATA ?= $(CURDIR)/demo-data

.PHONY: deps build run test bench clean

deps:
	scripts/install-deps

build: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug

run: build
	@if [ ! -d "$(DATA)" ]; then build/debug/zoradmin init "$(DATA)" --demo; fi
	cd "$(DATA)" && $(CURDIR)/build/debug/ZORFILES

test: deps
	rm -rf build/ci
	cmake --preset ci
	cmake --build --preset ci
	ctest --preset ci

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release
	bench/run build/release

clean:
	rm -rf build
