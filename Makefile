# Two commands do all the set-up on a fresh Debian machine:
#   make play   installs what is missing, builds, starts the game in a window
#   make test   installs what is missing, builds, runs every test (and, where
#               Chromium is installed, the web build's browser test)
#   make deb    the Debian package in $(BUILD) (CPack), installed into a scratch
#               root, started, uninstalled
# and for the browser:
#   make web       the WebAssembly build in $(WEB_BUILD)/site (Debian's emscripten)
#   make web-test  that build in headless Chromium (installs chromium, playwright-core)
BUILD ?= build
WEB_BUILD ?= build-web
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES = cmake g++ ninja-build pkg-config libsdl2-dev libsdl2-mixer-dev libstb-dev \
           nlohmann-json3-dev libgtest-dev libgmock-dev libcairo2-dev libpango1.0-dev fonts-dejavu-core \
           fonts-ipafont-gothic fonts-wqy-microhei fonts-nanum \
           desktop-file-utils zlib1g-dev
BENCH_PACKAGES = xvfb xauth
CLANG_PACKAGES = clang libclang-rt-14-dev
SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# The checking builds: the whole suite with ASan and UBSan, and the fuzzers.
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = png wav prefs scene automation

# optipng and lame: the web build's pictures recompressed, its sounds as MP3.
WEB_PACKAGES = cmake ninja-build libstb-dev nlohmann-json3-dev emscripten optipng lame node-terser
WEB_TEST_PACKAGES = chromium
PLAYWRIGHT = playwright-core@1.64.1
# Debian's emscripten runs its JavaScript tools with the system's node modules.
EMENV = NODE_PATH=/usr/share/nodejs
CHROMIUM = $(shell command -v chromium || command -v chromium-browser || command -v google-chrome)

.PHONY: play test build deps bench clean sanitize fuzz soak web web-test web-test-deps bench-web deb

play: build
	./$(BUILD)/escape

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@if [ -n "$(CHROMIUM)" ]; then $(MAKE) --no-print-directory web-test; \
	else echo "browser test skipped: no Chromium on PATH (make web-test installs it and runs it)"; fi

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

# The engine's and the game's suites built with clang, AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	$(MAKE) deps EXTRA_PACKAGES="$(CLANG_PACKAGES)"
	CC=clang CXX=clang++ cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DESCAPE_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)
# (The sanitized build is the engine's and the game's suites, with the fuzz
# corpora: the tools, the dead-end proof among them, are built and checked by
# the normal build, `make test`.)

# Every fuzz target for FUZZ_SECONDS each, all at once (libFuzzer, clang).
fuzz:
	$(MAKE) deps EXTRA_PACKAGES="$(CLANG_PACKAGES)"
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DESCAPE_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	./tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Long runs outside the suite: SIGKILLs during saves, a long random play, and
# the walkthrough killed right after every one of its saves (the suite kills a spread of them).
soak: build
	./$(BUILD)/bench/kill_saves ./$(BUILD)/tests/prefs_crash_writer 1000
	SOAK_ACTIONS=$${SOAK_ACTIONS:-20000} ./$(BUILD)/tests/game_tests --gtest_filter='Soak.*'
	KILL_EVERY=1 ./$(BUILD)/tests/game_tests --gtest_filter='WalkthroughKill.*'


# ---- the Debian package: CPack's DEB generator (dpkg-shlibdeps and file find
# the libraries it needs), then the package checked in a scratch root.
DEB_PACKAGES = dpkg-dev file
deb: build
	@$(MAKE) --no-print-directory deps PACKAGES="$(DEB_PACKAGES)"
	rm -f $(BUILD)/escape_*.deb
	cd $(BUILD) && cpack -G DEB
	./packaging/check_install.sh deb $(BUILD)/escape_*.deb

# ---- the web build
web:
	@$(MAKE) --no-print-directory deps PACKAGES="$(WEB_PACKAGES)"
	$(EMENV) emcmake cmake -S web -B $(WEB_BUILD) -G Ninja
	$(EMENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo
	@echo "The web build is in $(WEB_BUILD)/site. Serve it with gzip and the right types:"
	@echo "    python3 web/serve.py --port 8000 --bind 0.0.0.0 $(WEB_BUILD)/site"
	@echo "and open http://localhost:8000/ (from a phone: http://<this machine's address>:8000/;"
	@echo "the offline copy and installing need https or localhost, see docs/web.md)."

# Chromium from Debian, playwright-core from npm (into the build folder, never the tree).
web-test-deps:
	@$(MAKE) --no-print-directory deps PACKAGES="$(WEB_TEST_PACKAGES)"
	@command -v npm >/dev/null || $(MAKE) --no-print-directory deps PACKAGES="npm"
	@[ -d $(WEB_BUILD)/npm/node_modules/playwright-core ] || \
	  npm install --prefix $(WEB_BUILD)/npm --no-save --no-audit --no-fund --loglevel=error $(PLAYWRIGHT)

web-test: web web-test-deps build
	NODE_PATH=$(WEB_BUILD)/npm/node_modules node tests/web/browser_test.cjs $(WEB_BUILD)/site $(BUILD)/escape Assets

bench-web: web web-test-deps
	NODE_PATH=$(WEB_BUILD)/npm/node_modules node bench/web.cjs $(WEB_BUILD)/site

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
