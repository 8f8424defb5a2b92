# make run   installs what the program needs and is missing, builds the program
#            alone and starts it (ARGS="ping 127.0.0.1" passes it arguments)
# make test  installs what is missing, builds the rest and runs every test, once
#            as a normal build and once (below the user interface) with
#            sanitizers; SANITIZE=0 leaves the second run out; then it fuzzes
#            every decoder for a few seconds (clang, libFuzzer), FUZZ=0 leaves
#            that out; and it runs the engine's load test under
#            ThreadSanitizer, TSAN=0 leaves that out. Every stage runs even
#            when one before it failed; one summary of all of them ends it
#            (tools/run-tests.sh), and it fails when any stage failed.
# make bench builds the benchmarks (build/bench/bench_*).
# make format formats every C++ file with .clang-format (clang-format 14);
#            the normal test stage fails on a file that differs from it.
# make fuzz  fuzzes every decoder for FUZZ_SECONDS (default 600) and adds the
#            new inputs that reach more code to tests/fuzz/corpus/.
# One job a core, but no more than one per 1.5 GB of free memory: a
# sanitizer build of a large test file takes close to 1 GB.
JOBS     ?= $(shell n=$$(nproc); m=$$(awk '/MemAvailable/ { print int($$2 / 1500000) }' /proc/meminfo); \
              [ "$$m" -ge 1 ] 2>/dev/null || m=1; [ "$$m" -lt "$$n" ] && n=$$m; echo $$n)
SANITIZE ?= 1
FUZZ     ?= 1
TSAN     ?= 1
FUZZ_SECONDS ?= 600
BUILD    := build
SANBUILD := build-sanitize
FUZZBUILD := build-fuzz
TSANBUILD := build-tsan
CTEST    := ctest --output-on-failure --no-tests=error -j $(JOBS)

.PHONY: all deps program-deps program build run test test-normal test-sanitize fuzz-build test-fuzz fuzz test-tsan bench format clean

all: build

program-deps:
	@tools/install-deps.sh program

deps:
	@tools/install-deps.sh program tests

# A first `make run` configures without the tests and benchmarks, which need
# packages of their own; `make build` (and `make test`) turns them on.
$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF

# The program and what it needs to run, no test or benchmark.
program: program-deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target corvane

build: deps $(BUILD)/build.ninja
	@grep -qx 'CORVANE_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt && \
	  grep -qx 'CORVANE_BENCH:BOOL=ON' $(BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD) -DCORVANE_TESTS=ON -DCORVANE_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)

run: program
	$(BUILD)/app/corvane $(ARGS)

test-normal: build
	cd $(BUILD) && $(CTEST)

$(SANBUILD)/build.ninja:
	cmake -S . -B $(SANBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_APP=OFF -DCORVANE_BENCH=OFF -DCORVANE_SANITIZE=ON

test-sanitize: deps $(SANBUILD)/build.ninja
	cmake --build $(SANBUILD) -j $(JOBS)
	cd $(SANBUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 $(CTEST)

# Only the engine's load test, the ICMP backend's test (two threads read its
# sockets) and what they link (tests/CMakeLists.txt).
$(TSANBUILD)/build.ninja:
	cmake -S . -B $(TSANBUILD) -G Ninja -DCORVANE_APP=OFF -DCORVANE_BENCH=OFF -DCORVANE_SANITIZE=thread

# setarch -R: without address-space randomisation ThreadSanitizer's fixed
# memory layout fits on every kernel.
test-tsan: deps $(TSANBUILD)/build.ninja
	cmake --build $(TSANBUILD) -j $(JOBS)
	cd $(TSANBUILD) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 setarch $$(uname -m) -R $(CTEST)

$(FUZZBUILD)/build.ninja:
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZBUILD) -G Ninja -DCORVANE_FUZZ=ON -DCORVANE_APP=OFF -DCORVANE_BENCH=OFF

fuzz-build: deps $(FUZZBUILD)/build.ninja
	cmake --build $(FUZZBUILD) -j $(JOBS)

test-fuzz: fuzz-build
	tools/run-fuzzers.sh $(FUZZBUILD) 5

fuzz: fuzz-build
	tools/run-fuzzers.sh --merge $(FUZZBUILD) $(FUZZ_SECONDS)

STAGES := normal:$(BUILD)
ifeq ($(SANITIZE),1)
STAGES += sanitize:$(SANBUILD)
endif
ifeq ($(FUZZ),1)
STAGES += fuzz:$(FUZZBUILD)
endif
ifeq ($(TSAN),1)
STAGES += tsan:$(TSANBUILD)
endif

# Each stage is the make target test-<stage> with the folder its tests run in.
test: deps
	@MAKE="$(MAKE)" tools/run-tests.sh $(STAGES)

bench: build

format: deps
	tools/format.sh

clean:
	rm -rf $(BUILD) $(SANBUILD) $(FUZZBUILD) $(TSANBUILD)
