# Drives CMake. `make run` builds both programs and runs the shipped example
# through them; `make install PREFIX=...` installs them and `make uninstall`
# removes them again; `make test` builds everything and runs every test, in
# the release build and in the sanitizer build; `make fuzz` runs each fuzz
# target for a bounded time; `make verify` runs the long full-wave check of
# the worked example; `make corpus` runs the full-wave corpus of lenses that
# the prediction is measured against (hours; it resumes where it stopped).
# The release and benchmark builds are optimised with the profile of the
# designer's training runs, which `make pgo` makes first.
# Each first runs setup/prerequisites.sh for what it needs: it installs
# missing packages as root, and otherwise names them and stops.
JOBS ?= $(shell nproc)
BUILD := build
SANITIZE_BUILD := build-sanitize
BENCH_BUILD := build-bench
FUZZ_BUILD := build-fuzz
PGO_BUILD := build-pgo
PGO_DATA := $(CURDIR)/$(PGO_BUILD)/profile
PGO_USE := -DZONELENS_PGO=use -DZONELENS_PGO_DATA="$(PGO_DATA)"

.PHONY: all pgo build build-tests build-sanitize run install uninstall test bench fuzz verify corpus \
  clean \
  prerequisites-build prerequisites-test prerequisites-fuzz prerequisites-bench \
  prerequisites-verify

all: build

prerequisites-build prerequisites-test prerequisites-fuzz prerequisites-bench prerequisites-verify:
	@setup/prerequisites.sh $(@:prerequisites-%=%)

# The designer instrumented, and its training runs (setup/pgo-training.sh);
# they run again only when the designer has changed.
pgo: prerequisites-build
	cmake -S . -B $(PGO_BUILD) -DCMAKE_BUILD_TYPE=Release -DZONELENS_PGO=generate \
	  -DZONELENS_PGO_DATA="$(PGO_DATA)"
	cmake --build $(PGO_BUILD) -j $(JOBS) --target pgo_training

# The two programs alone.
build: prerequisites-build pgo
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(PGO_USE)
	cmake --build $(BUILD) -j $(JOBS) --target zonelens zonelens-shape

# The release build with every test program.
build-tests: prerequisites-test pgo
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DZONELENS_TESTS=ON $(PGO_USE)
	cmake --build $(BUILD) -j $(JOBS)

build-sanitize: prerequisites-test
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZONELENS_SANITIZE=ON \
	  -DZONELENS_TESTS=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

# The worked example from its answer file, in a scratch folder.
run: build
	rm -rf $(BUILD)/run && mkdir -p $(BUILD)/run
	cp examples/worked.ans $(BUILD)/run/
	cd $(BUILD)/run && printf '1\nworked.ans\n' | ../zonelens
	@echo
	@echo "Report written to $(BUILD)/run/worked.txt"
	@echo "Tor export written to $(BUILD)/run/worked.tor"
	@echo
	cd $(BUILD)/run && ../zonelens-shape worked.tor --svg worked.svg --stl worked.stl \
	  --info --report worked.txt
	@echo
	@echo "Drawing written to $(BUILD)/run/worked.svg"
	@echo "STL solid written to $(BUILD)/run/worked.stl"

# Both programs, their manual pages and the examples, under PREFIX
# (PREFIX=$$HOME/.local for one user). CMake lists what it put down in
# $(BUILD)/install_manifest.txt, from which `make uninstall` removes it.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	setup/uninstall.sh $(BUILD)/install_manifest.txt

# Both suites run whatever the first one gives, and the summary names each.
test: build-tests build-sanitize
	@release=passed; sanitizer=passed; \
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) || release=FAILED; \
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS) || sanitizer=FAILED; \
	echo; \
	echo "release tests ($(BUILD)): $$release"; \
	echo "sanitizer tests ($(SANITIZE_BUILD)): $$sanitizer"; \
	test $$release = passed && test $$sanitizer = passed

# The micro-benchmarks, then the whole-run timing against the copy limit,
# in a release build of their own (the peak memory needs GNU time).
bench: prerequisites-bench pgo
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DZONELENS_BENCH=ON $(PGO_USE)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target benchmarks
	for program in $(BENCH_BUILD)/bench/*_bench; do $$program || exit 1; done
	$(BENCH_BUILD)/bench/whole_run $(BENCH_BUILD)/zonelens $(BENCH_BUILD)/bench/copy_limit

# The long full-wave check: the worked example in meep at 30 and 40 cells
# per wavelength under both step rules, against the prediction (tens of
# minutes; progress every half minute; logs and patterns in $(BUILD)/verify).
verify: build prerequisites-verify
	PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 fullwave/verify.py --designer $(BUILD)/zonelens \
	  --shape $(BUILD)/zonelens-shape --answers examples/worked.ans --work $(BUILD)/verify

# The full-wave corpus (fullwave/corpus.py): its lenses under both step rules
# with both feeds, JOBS runs at a time (some hours on 15 cores). Each run's
# figures go into fullwave/corpus/ as it ends, and fullwave/corpus.csv is
# rebuilt from them; a stopped corpus goes on from there. Designs, scripts
# and logs in $(BUILD)/corpus.
corpus: build prerequisites-verify
	PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 fullwave/corpus.py --designer $(BUILD)/zonelens \
	  --shape $(BUILD)/zonelens-shape --work $(BUILD)/corpus --jobs $(JOBS)

# The libFuzzer targets of fuzz/, each for FUZZ_SECONDS, in a clang build of
# their own. Each starts from its seed corpus in fuzz/corpus/<target>/ and
# keeps what it adds in $(FUZZ_BUILD)/corpus/<target>/; an input that breaks
# a property is saved in $(FUZZ_BUILD)/artifacts/ and fails the run.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := free_form_read_fuzz record_format_fuzz dialogue_fuzz
fuzz: prerequisites-fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DZONELENS_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	mkdir -p $(FUZZ_BUILD)/artifacts
	for target in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$target && \
	  $(FUZZ_BUILD)/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) -max_len=1024 \
	    -timeout=30 -print_final_stats=1 \
	    -artifact_prefix=$(CURDIR)/$(FUZZ_BUILD)/artifacts/$$target- \
	    $(FUZZ_BUILD)/corpus/$$target fuzz/corpus/$$target || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(PGO_BUILD)
