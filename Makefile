# The two everyday commands, `make run` and `make test`, and a few more.
# Each one installs what it needs first (as root), or says what to install.

BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
WERROR     ?= OFF
CMAKE_ARGS ?=

RUN_PACKAGES   = cmake g++ make libansilove-dev libcli11-dev
TEST_PACKAGES  = $(RUN_PACKAGES) pkg-config libgtest-dev libvterm-dev libansilove-dev libcli11-dev ansilove libpng-dev \
                 $(PACKAGE_PACKAGES) lintian
PACKAGE_PACKAGES = $(RUN_PACKAGES) dpkg-dev file
BENCH_PACKAGES = $(TEST_PACKAGES) libbenchmark-dev
FUZZ_PACKAGES  = $(TEST_PACKAGES) clang libclang-rt-14-dev
TIDY_PACKAGES  = cmake make clang clang-tidy libansilove-dev libcli11-dev

FUZZ_SECONDS  ?= 120
FUZZ_PARALLEL ?= 1
FUZZ_TARGETS   = image_loader key_decoder line_editor file_name board \
                 art_ansi art_bin art_xbin art_bsv art_adf art_idf art_pcboard art_tundra art_writer board_reader
# Stop at the first fault; a leak in a test is a fault too.
SANITIZE_ENV   = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
                 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

SCRATCH = scratch

.PHONY: all build run test bench fuzz fuzz-smoke fuzz-build sanitize tidy install package clean

all: build

build:
	@tools/ensure-packages $(RUN_PACKAGES)
	cmake -S . -B $(BUILD) -DQUARNEL_TESTS=OFF $(CMAKE_ARGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target quarnel quarnel-art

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

# The fuzz targets, built with clang in build-fuzz, each run for
# FUZZ_SECONDS (FUZZ_PARALLEL of them at a time); prints the executions.
fuzz-build:
	@tools/ensure-packages $(FUZZ_PACKAGES)
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DQUARNEL_FUZZ=ON -DQUARNEL_TESTS=OFF $(CMAKE_ARGS) >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target fuzz_targets

fuzz: fuzz-build
	fuzz/run-fuzzers build-fuzz $(FUZZ_SECONDS) $(FUZZ_PARALLEL) $(FUZZ_TARGETS)

# A short run of each fuzz target, about a minute in all.
fuzz-smoke:
	$(MAKE) fuzz FUZZ_SECONDS=15 FUZZ_PARALLEL=1

# The whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@tools/ensure-packages $(TEST_PACKAGES)
	cmake -S . -B build-sanitize -DQUARNEL_TESTS=ON -DQUARNEL_SANITIZE=ON -DQUARNEL_WERROR=$(WERROR) $(CMAKE_ARGS) >/dev/null
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# clang-tidy with the checked-in .clang-tidy over the program's own sources.
tidy:
	@tools/ensure-packages $(TIDY_PACKAGES)
	cmake -S . -B build-tidy -DCMAKE_CXX_COMPILER=clang++ -DQUARNEL_TESTS=OFF $(CMAKE_ARGS) >/dev/null
	run-clang-tidy -quiet -p build-tidy -j $(JOBS) '$(CURDIR)/(core|board|screen|files|flow|screen/terminal|art/picture|art/formats|art/command)/[^/]*\.cpp$$' >build-tidy/tidy.log 2>&1; \
	  status=$$?; sed 's/\x1b\[[0-9;]*m//g' build-tidy/tidy.log | grep -E ' (warning|error): ' | sort -u; \
	  if [ $$status -ne 0 ]; then echo "clang-tidy found problems; see build-tidy/tidy.log"; exit 1; fi; \
	  echo "clang-tidy: clean"

# The prefix is fixed when the build is configured: the program finds its
# installed intro screen there.
install:
	@tools/ensure-packages $(RUN_PACKAGES)
	cmake -S . -B $(BUILD) -DQUARNEL_TESTS=OFF $(if $(PREFIX),-DCMAKE_INSTALL_PREFIX=$(PREFIX)) $(CMAKE_ARGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target quarnel quarnel-art
	cmake --install $(BUILD)

# The Debian package of both programs, built for /usr (where the program
# finds its installed intro) with Debian's build flags in PACKAGE_BUILD and
# copied to $(BUILD)/quarnel_VERSION-REVISION_ARCH.deb; its folders are
# 0755 whatever the user's umask.
PACKAGE_BUILD ?= build-package
BUILD_FLAGS    = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package:
	@tools/ensure-packages $(PACKAGE_PACKAGES)
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DQUARNEL_PACKAGE=ON \
	  -DQUARNEL_TESTS=OFF -DCMAKE_CXX_FLAGS="$$($(BUILD_FLAGS) CXXFLAGS) $$($(BUILD_FLAGS) CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(BUILD_FLAGS) LDFLAGS)" $(CMAKE_ARGS) >/dev/null
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target quarnel quarnel-art
	rm -f $(PACKAGE_BUILD)/quarnel_*.deb $(BUILD)/quarnel_*.deb
	cd $(PACKAGE_BUILD) && umask 022 && cpack -G DEB >cpack.log || { cat cpack.log; exit 1; }
	mkdir -p $(BUILD) && cp $(PACKAGE_BUILD)/quarnel_*.deb $(BUILD)/
	@echo "The package: $$(ls $(BUILD)/quarnel_*.deb)"

clean:
	rm -rf build build-* $(SCRATCH)
