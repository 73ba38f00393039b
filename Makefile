# Drives CMake. `make run` builds the designer and runs the shipped example;
# `make test` builds everything and runs every test, in the release build and
# in the sanitizer build.
JOBS ?= $(shell nproc)
BUILD := build
SANITIZE_BUILD := build-sanitize

.PHONY: all build build-sanitize run test bench clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

build-sanitize:
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZONELENS_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

# The worked example from its answer file, in a scratch folder.
run: build
	rm -rf $(BUILD)/run && mkdir -p $(BUILD)/run
	cp examples/worked.ans $(BUILD)/run/
	cd $(BUILD)/run && printf '1\nworked.ans\n' | ../zonelens
	@echo
	@echo "Report written to $(BUILD)/run/worked.txt"
	@echo "Tor export written to $(BUILD)/run/worked.tor"

test: build build-sanitize
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
