# make       - build what is configured already (PRESET's build, else build/dev, else build/run);
#              installs nothing, and says what to run when nothing is configured yet
# make run   - install what running needs, build the program alone (optimised), and start it
# make check - the quick loop: install only what building and the in-process suites need, build
#              the program and those suites (build/check), and run them
# make test  - install what the test bench needs too (with the Windows cross build and Wine),
#              build everything, and run the whole suite
# make build - configure (when needed) and build, installing nothing
# make format-check - every C++ file as clang-format writes it (scripts/check-format)
# PRESET=asan|tsan|release|... picks another build for both (see CMakePresets.json).

TEST_PRESET := $(or $(PRESET),dev)
RUN_PRESET := $(or $(PRESET),run)
BUILD := build/$(TEST_PRESET)
# As many tests at once as there are processors this make may use (taskset narrows it): most
# tests wait on their X servers, compositors and programs rather than compute.
JOBS := $(shell nproc 2>/dev/null || echo 2)
# More of ctest's options for make test and make check, such as a label to leave out (CI's passes).
CTEST_ARGS ?=

.PHONY: all deps configure build run check test bench format-check clean

# Only the targets that name a purpose install packages; a bare make never does.
all:
	@for dir in $(if $(PRESET),build/$(PRESET),build/dev build/run); do \
		if [ -f $$dir/build.ninja ]; then exec cmake --build $$dir; fi; \
	done; \
	echo "make: nothing is configured yet. 'make run' builds and starts the program, 'make test'"; \
	echo "      builds and runs the tests (both install the Debian packages they need first);"; \
	echo "      'make build' configures and builds with what is installed."; \
	exit 1

deps:
	@scripts/install-deps run test windows

configure:
	@test -f $(BUILD)/build.ninja || cmake --preset $(TEST_PRESET)

build: configure
	cmake --build --preset $(TEST_PRESET)

run:
	@scripts/install-deps run
	@test -f build/$(RUN_PRESET)/build.ninja || cmake --preset $(RUN_PRESET)
	cmake --build --preset $(RUN_PRESET)
	build/$(RUN_PRESET)/src/app/tinctor

check:
	@scripts/install-deps check
	@test -f build/check/build.ninja || cmake --preset check
	cmake --build --preset check
	ctest --preset check -j $(JOBS) $(CTEST_ARGS)

test: deps
	@$(MAKE) --no-print-directory build
	ctest --preset $(TEST_PRESET) -j $(JOBS) $(CTEST_ARGS)

# Benchmarks and the start-up measurement, on an optimised build.
bench: deps
	@test -f build/release/build.ninja || cmake --preset release
	cmake --build --preset release
	bench/run build/release

format-check:
	@scripts/install-deps format
	scripts/check-format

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

fuzz:
	@scripts/install-deps fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz
	@set -e; for t in $(FUZZ_TARGETS); do \
		mkdir -p build/fuzz/corpus/$$t build/fuzz/artifacts/$$t; \
		cp fuzz/corpus/$$t/* build/fuzz/corpus/$$t/; \
		echo "== $$t"; \
		build/fuzz/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
			-artifact_prefix=build/fuzz/artifacts/$$t/ build/fuzz/corpus/$$t; \
	done

soak: deps
	@$(MAKE) --no-print-directory build
	TINCTOR_SOAK_SECONDS=$(SOAK_SECONDS) ctest --preset $(TEST_PRESET) -C soak -L soak --verbose

# make package - optimised build, then the Debian package build/release/tinctor_VERSION_ARCH.deb;
#                scripts/check-package then proves it installs and starts on a clean Debian 12
# make windows - the Windows back end and version resource, checked with the MinGW-w64 cross
#                compiler (the configure step looks for it again once it is installed)
# make windows-qt      - Qt for Windows, cross-built from Debian's qt6-base source with MinGW-w64
#                        into a cache outside the tree (scripts/build-qt-windows): about 40
#                        CPU-minutes, once per machine; nothing to do once it is there
# make windows-package - tinctor.exe built against that Qt (the windows-app preset), packed into
#                        build/windows-app/tinctor-VERSION-windows-x64.zip, a folder that runs
#                        where it is unpacked, and tinctor-VERSION-windows-x64-setup.exe, a
#                        per-user installer
.PHONY: package windows windows-qt windows-package

package:
	@scripts/install-deps package
	cmake --preset release
	cmake --build --preset release
	cd build/release && cpack -G DEB

windows: deps
	@scripts/install-deps windows
	cmake --preset $(TEST_PRESET)
	ctest --preset $(TEST_PRESET) -L windows

windows-qt:
	@scripts/install-deps run windows
	nice scripts/build-qt-windows

windows-package: windows-qt
	@test -f build/windows-app/build.ninja || cmake --preset windows-app
	cmake --build --preset windows-app --target windows-package
