# make run   - install what is missing, build, and start Tinctor
# make test  - install what is missing, build, and run the whole test suite
# PRESET=asan|tsan|release picks another build (see CMakePresets.json).

PRESET ?= dev
BUILD := build/$(PRESET)

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@test -f $(BUILD)/build.ninja || cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET)

run: build
	$(BUILD)/src/app/tinctor

test: build
	ctest --preset $(PRESET)

# Benchmarks and the start-up measurement, on an optimised build.
bench: deps
	@test -f build/release/build.ninja || cmake --preset release
	cmake --build --preset release
	bench/run build/release

clean:
	rm -rf build

# make fuzz  - build the libFuzzer targets with clang (no Qt) and run each for FUZZ_SECONDS
#              seconds on a working copy of its seed corpus in build/fuzz; crash files land there
# make soak  - one million capture ticks on the real main window: no stale readout, no growth;
#              and SOAK_SECONDS of live capture in the real program under Xvfb and openbox:
#              the swatch follows the screen, no growth, its CPU time reported
FUZZ_SECONDS ?= 30
SOAK_SECONDS ?= 600
FUZZ_TARGETS := fuzz_hexanswer fuzz_readouts

.PHONY: fuzz soak

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	@set -e; for t in $(FUZZ_TARGETS); do \
		mkdir -p build/fuzz/corpus/$$t build/fuzz/artifacts/$$t; \
		cp fuzz/corpus/$$t/* build/fuzz/corpus/$$t/; \
		echo "== $$t"; \
		build/fuzz/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
			-artifact_prefix=build/fuzz/artifacts/$$t/ build/fuzz/corpus/$$t; \
	done

soak: build
	TINCTOR_SOAK_SECONDS=$(SOAK_SECONDS) ctest --preset $(PRESET) -C soak -L soak --verbose

# make package - optimised build, then the Debian package build/release/tinctor_VERSION_ARCH.deb;
#                scripts/check-package then proves it installs and starts on a clean Debian 12
.PHONY: package

package: deps
	cmake --preset release
	cmake --build --preset release
	cd build/release && cpack -G DEB
