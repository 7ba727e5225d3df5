# Two entry points: `make run` and `make test`. Both install what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
ARGS       ?=
FUZZ_SECONDS ?= 600

.PHONY: run test deps build build-asan build-fuzz fuzz bench clean

deps:
	@scripts/install-deps.sh

CONFIGURE_RELEASE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
COMPILE_RELEASE   = cmake --build $(BUILD) -j $(JOBS)
CONFIGURE_ASAN    = cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPIPO_SANITIZE=ON -DPIPO_BENCH=OFF >/dev/null
COMPILE_ASAN      = cmake --build $(ASAN_BUILD) -j $(JOBS)
TEST_RELEASE      = cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
TEST_ASAN         = cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
                    ctest --output-on-failure -j $(JOBS)

build: deps
	@$(CONFIGURE_RELEASE)
	@$(COMPILE_RELEASE)

build-asan: deps
	@$(CONFIGURE_ASAN)
	@$(COMPILE_ASAN)

# The fuzz entry points as libFuzzer programs (clang, installed here), for longer runs
# than the sanitizer build's short seeded mutation pass.
build-fuzz:
	@scripts/install-deps.sh --fuzz
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
	  -DCMAKE_CXX_COMPILER=clang++-14 -DPIPO_SANITIZE=ON -DPIPO_FUZZ_ENGINE=ON -DPIPO_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

run: build
	./$(BUILD)/pipo $(ARGS)

# Every test in the normal build, then again under the address and undefined-behaviour
# sanitizers; the time of each phase is told at the end.
test:
	@scripts/run-phases.sh \
	  "dependencies" "scripts/install-deps.sh" \
	  "configure (release)" "$(CONFIGURE_RELEASE)" \
	  "build (release)" "$(COMPILE_RELEASE)" \
	  "configure (sanitizers)" "$(CONFIGURE_ASAN)" \
	  "build (sanitizers)" "$(COMPILE_ASAN)" \
	  "tests (release build)" "$(TEST_RELEASE)" \
	  "tests (sanitizer build)" "$(TEST_ASAN)"

# Longer fuzzing of every entry point: make fuzz FUZZ_SECONDS=3600
fuzz: build-fuzz
	@cd $(FUZZ_BUILD) && PIPO_FUZZ_SECONDS=$(FUZZ_SECONDS) LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ctest --output-on-failure -j $(JOBS) --timeout $$(( $(FUZZ_SECONDS) + 300 ))

bench: build
	@for b in $(BUILD)/bench_*; do echo "== $$b"; $$b; done

# The tests' data folders in memory go with their build folders.
clean:
	@for b in $(BUILD) $(ASAN_BUILD); do [ -f $$b/memory-test-data-root ] && rm -rf "$$(cat $$b/memory-test-data-root)"; done; true
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
