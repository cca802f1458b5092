# make        build everything into build/ (executables in build/bin/)
# make test   build and run every test (unit and end-to-end)
# make demo   build, make a demo workspace under build/demo/ and start the shell in it
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
DEPS_PKGS := cmake g++ make libgtest-dev libvterm-dev pkg-config tmux
DEPS_CHECK := command -v cmake >/dev/null && command -v g++ >/dev/null && \
  test -f /usr/include/gtest/gtest.h && test -f /usr/include/vterm.h

.PHONY: all build test demo deps clean bench fuzz

all: build

deps:
	@if ! ( $(DEPS_CHECK) ); then \
	  if [ "$$(id -u)" = 0 ]; then \
	    (apt-get install -y $(DEPS_PKGS) || (apt-get update && apt-get install -y $(DEPS_PKGS))); \
	  else \
	    echo "missing packages; run as root:  apt-get install -y $(DEPS_PKGS)"; exit 1; \
	  fi; \
	fi

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

demo: build
	bash standins/make_demo.sh $(BUILD_DIR)

bench: build
	bash bench/run.sh $(BUILD_DIR)

fuzz:
	bash fuzz/run.sh

clean:
	rm -rf $(BUILD_DIR)
