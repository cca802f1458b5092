# make        build everything into build/ (executables in build/bin/)
# make test   build and run every test (unit and end-to-end)
# make demo   build, make a demo workspace under build/demo/ and start the shell in it
# make package  build the Debian package in build-package/ (checked by lintian when present)
# make package-test  build the package, unpack it and run the installed programs
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
DEPS_PKGS := cmake g++ make libgtest-dev libvterm-dev pkg-config tmux dosbox nasm
DEPS_CHECK := command -v cmake >/dev/null && command -v g++ >/dev/null && \
  command -v dosbox >/dev/null && command -v nasm >/dev/null && \
  test -f /usr/include/gtest/gtest.h && test -f /usr/include/vterm.h

.PHONY: all build test demo deps clean bench fuzz package package-deps package-test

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

PACKAGE_DIR ?= build-package
PACKAGE_PKGS := cmake g++ make dpkg-dev file gzip groff-base

package-deps:
	@if ! ( command -v cmake >/dev/null && command -v dpkg-shlibdeps >/dev/null && command -v file >/dev/null ); then \
	  if [ "$$(id -u)" = 0 ]; then \
	    (apt-get install -y $(PACKAGE_PKGS) || (apt-get update && apt-get install -y $(PACKAGE_PKGS))); \
	  else \
	    echo "missing packages; run as root:  apt-get install -y $(PACKAGE_PKGS)"; exit 1; \
	  fi; \
	fi

package: package-deps
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
	  -DKAVIRON_BUILD_TESTS=OFF \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	cd $(PACKAGE_DIR) && cpack -G DEB
	@if command -v lintian >/dev/null; then \
	  lintian --fail-on error $(PACKAGE_DIR)/kaviron_*.deb; \
	else echo "lintian is not installed: the package was not checked"; fi

# Unpacks the package into a temporary root and runs the installed programs there.
package-test: package build
	@root=$$(mktemp -d) && trap 'rm -rf "$$root"' EXIT && \
	dpkg-deb -x $(PACKAGE_DIR)/kaviron_*.deb "$$root" && \
	KAVIRON_INSTALLED_ROOT="$$root" $(BUILD_DIR)/tests/e2e_tests --gtest_filter='InstalledE2E.*'

clean:
	rm -rf $(BUILD_DIR) $(PACKAGE_DIR)
