# Two commands do all the set-up on a fresh Debian machine:
#   make play   installs what is missing, builds, starts the game in a window
#   make test   installs what is missing, builds, runs every test
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES = cmake g++ ninja-build pkg-config libsdl2-dev libsdl2-mixer-dev libstb-dev \
           nlohmann-json3-dev libgtest-dev libgmock-dev libcairo2-dev fonts-dejavu-core
BENCH_PACKAGES = xvfb xauth
CLANG_PACKAGES = clang libclang-rt-14-dev
SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# The checking builds: the whole suite with ASan and UBSan, and the fuzzers.
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = png wav prefs scene automation

.PHONY: play test build deps bench clean sanitize fuzz soak

play: build
	./$(BUILD)/escape

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)

# Installs only what dpkg does not already have.
deps:
	@missing=$$(for p in $(PACKAGES) $(EXTRA_PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing: $$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

bench:
	$(MAKE) build EXTRA_PACKAGES="$(BENCH_PACKAGES)"
	./bench/startup.sh $(BUILD)

# The whole suite built with clang, AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	$(MAKE) deps EXTRA_PACKAGES="$(CLANG_PACKAGES)"
	CC=clang CXX=clang++ cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DESCAPE_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS) -E '^Solver\.'
# (The dead-end proof replays the game tens of thousands of times; it runs in
# the normal build, and the sanitized suite covers the same scripts.)

# Every fuzz target for FUZZ_SECONDS each, all at once (libFuzzer, clang).
fuzz:
	$(MAKE) deps EXTRA_PACKAGES="$(CLANG_PACKAGES)"
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DESCAPE_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	./tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Long runs outside the suite: SIGKILLs during saves, and a long random play.
soak: build
	./$(BUILD)/bench/kill_saves ./$(BUILD)/tests/prefs_crash_writer 1000
	SOAK_ACTIONS=$${SOAK_ACTIONS:-20000} ./$(BUILD)/tests/game_tests --gtest_filter='Soak.*'

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
