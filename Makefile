# The two commands: `make run` and `make test`. Both install what is missing first.
# `make run` builds the game alone and starts it; `make test` builds everything (the tests and
# benchmarks too) in the same folder, so the game built for `make run` is not built again.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# Arguments added to the game's for `make run`, e.g. RUN_ARGS="--user-dir /tmp/u --frames 600".
RUN_ARGS ?=

# WERROR=1: every compiler warning is an error (CI sets it); the build folder is configured again
# only when that changes.
WERROR ?=

# A compiler cache, when the machine has one, shares builds between checkouts
# (tools/CompilerCache.cmake).

FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 180
# The sanitizer builds, each in a folder of its own.
ASAN_DIR ?= build-asan
TSAN_DIR ?= build-tsan

# The targets that run the tests refuse what the caller's environment brings in that would narrow,
# weaken or stretch the run (tools/refused-env.txt, which says why each; GNUMAKEFLAGS=-i, BUILD_DIR,
# CXXFLAGS, GTEST_FILTER...), naming it. They check the environment make started with, before any
# command runs: under -i a failed command would pass as "(ignored)". What make passes on to its
# commands (its flags, the variables set on its command line, such as BUILD_DIR=build-rel, which
# its commands take from here) is not passed, so that the scripts' own checks of their environment
# (tools/sanitize, tools/with-time-scale) see only what the caller brought in, checked already.
ifneq ($(filter test test-env sanitize tsan,$(MAKECMDGOALS)),)
  ifneq ($(shell tools/with-time-scale --check-env --caller $$PPID >&2 && echo ok),ok)
    $(error the caller's environment holds what would narrow, weaken or stretch the run (the line above))
  endif
endif
unexport MAKEFLAGS MFLAGS GNUMAKEFLAGS MAKEOVERRIDES $(foreach v,$(.VARIABLES),$(if $(filter command line,$(origin $(v))),$(v)))

.PHONY: all deps configure game build run test test-env package bench fuzz fuzz-build sanitize tsan tidy format-check \
        clean

all: build

deps:
	@tools/install-deps

# CMake's own lines go to $(BUILD_DIR)/configure.log, shown whole only when configuring fails.
CONFIGURE_LOG = $(BUILD_DIR)/configure.log
configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  mkdir -p $(BUILD_DIR); \
	  echo "Configuring the build in $(BUILD_DIR)/ (details in $(CONFIGURE_LOG))"; \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > $(CONFIGURE_LOG) 2>&1 || \
	    { cat $(CONFIGURE_LOG); echo "Configuring failed: the lines above say why." >&2; exit 1; }; fi
	@want=$(if $(filter 1 ON on yes,$(WERROR)),ON,OFF); \
	  grep -qx "QUILTORA_WERROR:BOOL=$$want" $(BUILD_DIR)/CMakeCache.txt || \
	  cmake $(BUILD_DIR) -DQUILTORA_WERROR=$$want >> $(CONFIGURE_LOG) 2>&1 || \
	    { cat $(CONFIGURE_LOG); echo "Configuring failed: the lines above say why." >&2; exit 1; }

# On a terminal ninja keeps its progress on one line; elsewhere (a log) only the compilers' own
# lines come, warnings and errors in full.
NINJA_QUIET = $$([ -t 1 ] || echo "-- --quiet")

# The game alone.
game: configure
	@echo "Building the game ($(BUILD_DIR)/quiltora)"
	@NINJA_STATUS="[%f/%t] " cmake --build $(BUILD_DIR) -j $(JOBS) --target quiltora $(NINJA_QUIET)

# Everything: the game, the tests and the benchmarks.
build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: game
	@echo "Starting Quiltora: $(BUILD_DIR)/quiltora --data data $(RUN_ARGS)"
	@$(BUILD_DIR)/quiltora --data data $(RUN_ARGS)

# Every test runs, or the target fails: ctest refuses to run none, and tools/test_list.py checks
# that the run ran every test the programs list (and the scripts' tests), no fewer, and that none
# skipped itself. Each test's limits, ctest's 300 s and the tests' own waits, are stretched to how
# slow the machine is when the tests start (tools/with-time-scale, which first refuses, naming
# them, the variables of tools/refused-env.txt in the environment, as the check above does for
# the caller's). The CI scripts' tests need clang-format and clang-tidy. Each test that starts a
# thread says so (tests/support/TestMain.cpp), and a run that passed writes their list for the
# thread sanitizer's job, $(BUILD_DIR)/tests/threaded.txt. Each test that ends and passes (or
# skips itself) says so in $(BUILD_DIR)/ctest-record.txt: a test ctest counted as passed that did
# not, its program having ended with status 0 before it did, fails the check. The settings of the
# run go to ctest after tools/with-time-scale's check of the environment.
THREADED = $(abspath $(BUILD_DIR))/tests/threaded
RECORD = $(abspath $(BUILD_DIR))/ctest-record.txt
test: test-env build
	@tools/install-deps --tidy
	@rm -f $(THREADED).txt $(THREADED)-tests.txt $(RECORD)
	cd $(BUILD_DIR) && $(CURDIR)/tools/with-time-scale env QUILTORA_THREADED_TESTS=$(THREADED)-tests.txt QUILTORA_TEST_RECORD=$(RECORD) ctest --output-on-failure --no-tests=error -j $(JOBS) --timeout 300 --output-junit ctest-run.xml
	@tools/test_list.py check $(BUILD_DIR) $(BUILD_DIR)/ctest-run.xml --record $(RECORD) --found $(THREADED)-tests.txt

test-env:
	@tools/with-time-scale --check-env

# The Debian package, $(BUILD_DIR)/quiltora_<version>_<arch>.deb (dist/Install.cmake): the game
# and what the package holds, no test or benchmark (CPack builds nothing itself under Ninja).
package: game
	@cd $(BUILD_DIR) && cpack -G DEB

bench: build
	$(BUILD_DIR)/bench/quiltora_bench

# The fuzz targets (fuzz/): built with clang, each run for FUZZ_SECONDS (FUZZ_PARALLEL at once;
# FUZZ_TARGETS picks some).
fuzz-build:
	@tools/install-deps --fuzz
	@if [ ! -f $(FUZZ_DIR)/build.ninja ]; then \
	  cmake -S fuzz -B $(FUZZ_DIR) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++; fi
	@cmake --build $(FUZZ_DIR) -j $(JOBS)

fuzz: fuzz-build
	@tools/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The unit and end-to-end tests built with AddressSanitizer and UndefinedBehaviorSanitizer
# (tools/sanitize has the details).
sanitize: deps
	@tools/sanitize address $(ASAN_DIR) $(JOBS)

# The tests that start threads, as `make test` found them in $(BUILD_DIR) (run it first), built
# with ThreadSanitizer.
tsan: deps
	@PLAIN_BUILD=$(BUILD_DIR) tools/sanitize thread $(TSAN_DIR) $(JOBS)

# clang-tidy over the game's sources with the checks of .clang-tidy; fails on any finding.
tidy: configure
	@tools/install-deps --tidy
	@tools/run-tidy $(BUILD_DIR) $(JOBS)

# The lines .clang-format would change (none once the tree is formatted).
format-check:
	@tools/install-deps --tidy
	@JOBS=$(JOBS) tools/check-format

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR) $(ASAN_DIR) $(TSAN_DIR)
