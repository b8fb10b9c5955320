# Thin wrapper over CMake. `make run` starts the workbench, `make test` builds and runs every test.
# Both first install the Debian packages that are missing (tools/setup.sh; SETUP= skips it).
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
SETUP ?= bash tools/setup.sh
# What the set-up installs: `run` the build packages, `test` those and the test tools.
SETUP_FOR ?= test
# The workbench starts in this folder: the examples and their data files are at hand.
RUN_DIR ?= examples

.PHONY: all setup build run test asan-test bench clean

all: build

setup:
	$(if $(SETUP),$(SETUP) $(SETUP_FOR))

# Ninja when it is there (looked up after the set-up may have installed it).
$(BUILD)/CMakeCache.txt: | setup
	cmake -S . -B $(BUILD) $(if $(shell command -v ninja),-G Ninja) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: SETUP_FOR = run
run: build
	cd $(RUN_DIR) && $(abspath $(BUILD))/vorkel

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/CMakeCache.txt: | setup
	cmake -S . -B $(ASAN_BUILD) $(if $(shell command -v ninja),-G Ninja) -DCMAKE_BUILD_TYPE=Debug -DVORKEL_SANITIZE=ON $(CMAKE_FLAGS)

asan-test: setup $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The answers first, then the timing side by side; BENCH="nrev tak --runs 3"
# picks benchmarks and the number of runs.
bench: build
	bash bench/run.sh $(BUILD)/vorkel
	python3 bench/compare.py $(BUILD)/vorkel $(BENCH)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
