# make run   installs what is missing, builds and starts corvane
# make test  installs what is missing, builds and runs every test, once as a
#            normal build and once (below the user interface) with sanitizers;
#            SANITIZE=0 leaves the second run out.
JOBS     ?= $(shell nproc)
SANITIZE ?= 1
BUILD    := build
SANBUILD := build-sanitize
CTEST    := ctest --output-on-failure --no-tests=error -j $(JOBS)

.PHONY: all deps build run test test-normal test-sanitize bench clean

all: build

deps:
	@tools/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/corvane $(ARGS)

test-normal: build
	cd $(BUILD) && $(CTEST)

$(SANBUILD)/build.ninja:
	cmake -S . -B $(SANBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_APP=OFF -DCORVANE_BENCH=OFF -DCORVANE_SANITIZE=ON

test-sanitize: deps $(SANBUILD)/build.ninja
	cmake --build $(SANBUILD) -j $(JOBS)
	cd $(SANBUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 $(CTEST)

ifeq ($(SANITIZE),1)
test: test-normal test-sanitize
else
test: test-normal
endif

bench: build

clean:
	rm -rf $(BUILD) $(SANBUILD)
