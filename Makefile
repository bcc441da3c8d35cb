# make run   - install what is missing, build, and start Tinctor
# make test  - install what is missing, build, and run the whole test suite
# PRESET=asan|release picks another build (see CMakePresets.json).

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

clean:
	rm -rf build
