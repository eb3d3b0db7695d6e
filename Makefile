# make run    - install what is missing, build, create a demo data directory if none, start ZORFILES
# make test   - install what is missing, build from scratch, run every test; then the same tests
#               built with AddressSanitizer and UndefinedBehaviorSanitizer
# make bench  - build the benchmarks in Release and print the results table
# make fuzz   - build the fuzz targets with clang and run each for FUZZ_SECONDS (60)
# make format - lay out every C++ file of the tree by .clang-format
# make doc    - write the layout tables of doc/file_format.md from data/ again
DATA ?= $(CURDIR)/demo-data
FUZZ_SECONDS ?= 60

.PHONY: deps build run test test-ci test-asan bench fuzz format doc clean

deps:
	scripts/install-deps

build: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug

run: build
	@if [ ! -d "$(DATA)" ]; then build/debug/zoradmin init "$(DATA)" --demo; fi
	cd "$(DATA)" && $(CURDIR)/build/debug/ZORFILES

test: deps
	$(MAKE) --no-print-directory test-ci
	$(MAKE) --no-print-directory test-asan

test-ci:
	rm -rf build/ci
	cmake --preset ci
	cmake --build --preset ci
	ctest --preset ci

test-asan:
	rm -rf build/asan
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench
	bench/run build/bench

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
	fuzz/run build/fuzz $(FUZZ_SECONDS)

format: deps
	git ls-files -z '*.cpp' '*.hpp' | xargs -0 clang-format-14 -i

doc: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug --target doc

clean:
	rm -rf build
