# Two commands do all the set-up on a fresh Debian machine:
#   make play   installs what is missing, builds, starts the game in a window
#   make test   installs what is missing, builds, runs every test
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES = cmake g++ ninja-build pkg-config libsdl2-dev libsdl2-mixer-dev libstb-dev \
           nlohmann-json3-dev libgtest-dev libgmock-dev libcairo2-dev fonts-dejavu-core
BENCH_PACKAGES = xvfb xauth
SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: play test build deps bench clean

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

clean:
	rm -rf $(BUILD)
