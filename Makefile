# The two everyday commands, `make run` and `make test`, and a few more.
# Each one installs what it needs first (as root), or says what to install.

BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
WERROR     ?= OFF
CMAKE_ARGS ?=

RUN_PACKAGES   = cmake g++ make
TEST_PACKAGES  = $(RUN_PACKAGES) pkg-config libgtest-dev libvterm-dev
BENCH_PACKAGES = $(TEST_PACKAGES) libbenchmark-dev
FUZZ_PACKAGES  = $(TEST_PACKAGES) clang libclang-rt-14-dev

SCRATCH = scratch

.PHONY: all build run test bench fuzz sanitize tidy install clean

all: build

build:
	@tools/ensure-packages $(RUN_PACKAGES)
	cmake -S . -B $(BUILD) -DQUARNEL_TESTS=OFF $(CMAKE_ARGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target quarnel

# Runs the program in a scratch copy of the shipped examples, so that the
# board files it writes never land in the source tree.
run: build
	@rm -rf $(SCRATCH) && mkdir -p $(SCRATCH) && cp examples/*.bsv examples/INTRO.SCR $(SCRATCH)/
	@cd $(SCRATCH) && ../$(BUILD)/quarnel $(ARGS); status=$$?; \
	  echo "quarnel ended with status $$status; its files are in $(SCRATCH)/"; exit $$status

# The benchmarks, built for speed in build-bench; prints every figure beside
# its reference, the ratio and the target.
bench:
	@tools/ensure-packages $(BENCH_PACKAGES)
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQUARNEL_BENCH=ON -DQUARNEL_TESTS=OFF $(CMAKE_ARGS) >/dev/null
	cmake --build build-bench -j $(JOBS) --target quarnel_bench
	build-bench/bench/quarnel_bench $(ARGS)

test:
	@tools/ensure-packages $(TEST_PACKAGES)
	cmake -S . -B $(BUILD) -DQUARNEL_TESTS=ON -DQUARNEL_WERROR=$(WERROR) $(CMAKE_ARGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

clean:
	rm -rf build build-* $(SCRATCH)
