# Gloomhold: the two commands a fresh Debian machine needs are `make run` and `make test`.
BUILD_DIR  ?= build
BUILD_TYPE ?= Release
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=
# The checked builds use clang, each in a folder of its own.
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR     ?= build-fuzz
# `make fuzz FUZZ_SECONDS=N` runs each harness N seconds on its corpus after building them.
FUZZ_SECONDS ?=
# Kills of the crash test (the suite's default is a few hundred); `make test CRASH_KILLS=10000`.
CRASH_KILLS  ?=
CLANG_ARGS   = -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
export GLOOMHOLD_CRASH_KILLS = $(CRASH_KILLS)
# Ninja keeps both cores of a small machine busy where Make's generated files leave them idle
# between targets. Looked up when a folder is first configured (so after `make deps` put it there);
# a folder keeps the generator it was made with, since CMake cannot switch one in place.
GENERATOR ?= $(or $(CMAKE_GENERATOR),$(if $(shell command -v ninja 2>/dev/null),Ninja,Unix Makefiles))
generator_of = $(shell sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' $(1)/CMakeCache.txt 2>/dev/null)
# -G only for a folder without a cache yet: an old folder keeps building with its own generator.
generator_arg = $(if $(call generator_of,$(1)),,-G "$(GENERATOR)")

.PHONY: all deps configure build run test test-sanitize fuzz bench benches format clean

all: build

deps:
	@bash tools/deps.sh

$(BUILD_DIR)/CMakeCache.txt:
	@cmake -S . -B $(BUILD_DIR) $(call generator_arg,$(BUILD_DIR)) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
		$(CMAKE_ARGS) > /dev/null

configure: $(BUILD_DIR)/CMakeCache.txt
	@if [ "$(call generator_of,$(BUILD_DIR))" != "$(GENERATOR)" ]; then \
		echo "note: $(BUILD_DIR)/ builds with $(call generator_of,$(BUILD_DIR)), as it was made;" \
			"\`make clean build\` makes it anew with $(GENERATOR)."; fi

# The game, the tools and every test program; the benchmarks only with `make bench`.
build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: deps build
	$(BUILD_DIR)/gloomhold play

test: deps build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The suites built with clang under ASan + UBSan (lean: -O1, line tables only, no benchmarks).
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) $(call generator_arg,$(SANITIZE_DIR)) $(CLANG_ARGS) -DGH_SANITIZE=ON -DGH_BUILD_BENCHES=OFF -DGH_TEST_UNITY=OFF \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
		$(CMAKE_ARGS) > /dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The libFuzzer harnesses of fuzz/ (clang, ASan + UBSan). Each run keeps what it finds in
# $(FUZZ_DIR)/corpus/<name> and reads the committed seeds of fuzz/corpus/<name> beside it, and the
# seeds the build copies from the game's files ($(FUZZ_DIR)/fuzz/seeds/<name>) where there are some.
fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) $(call generator_arg,$(FUZZ_DIR)) $(CLANG_ARGS) -DGH_FUZZ=ON -DGH_BUILD_BENCHES=OFF \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only" \
		$(CMAKE_ARGS) > /dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(basename $(notdir $(wildcard fuzz/*.cpp))))
ifneq ($(FUZZ_SECONDS),)
	@set -e; for f in $(basename $(notdir $(wildcard fuzz/*.cpp))); do \
		echo "== fuzz_$$f ($(FUZZ_SECONDS) s)"; mkdir -p $(FUZZ_DIR)/corpus/$$f; \
		$(FUZZ_DIR)/fuzz/fuzz_$$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
			-artifact_prefix=$(FUZZ_DIR)/fuzz_$$f- $(FUZZ_DIR)/corpus/$$f fuzz/corpus/$$f \
			$$(test -d $(FUZZ_DIR)/fuzz/seeds/$$f && echo $(FUZZ_DIR)/fuzz/seeds/$$f); \
	done
endif

# The Google Benchmark programs of bench/: `make benches` builds them, `make bench` also runs them.
benches: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target benches

bench: deps benches
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)
