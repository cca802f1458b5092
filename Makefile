# make        build everything into build/ (executables in build/bin/)
# make test   build and run every test (unit and end-to-end)
# make demo   build, make a demo workspace under build/demo/ and start the shell in it
# make package  the Debian package of the build, in build-package/ (checked by lintian when present)
# make package-test  build the package, unpack it and run the installed programs
BUILD_DIR ?= build
PACKAGE_DIR ?= build-package
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The Debian packages: the list in .ci/run, one for both.
DEPS_PKGS := $(shell sed -n '/^PKGS=(/,/^)/{/^PKGS=(/d;/^)/d;s/\#.*//;p}' .ci/run)
DEPS_CHECK := command -v cmake >/dev/null && command -v g++ >/dev/null && \
  command -v dosbox >/dev/null && command -v nasm >/dev/null && \
  command -v dpkg-buildflags >/dev/null && command -v ccache >/dev/null && \
  command -v groff >/dev/null && \
  command -v rsvg-convert >/dev/null && test -f /usr/include/png.h && \
  test -f /usr/include/gtest/gtest.h && test -f /usr/include/vterm.h

.PHONY: all build test demo deps clean bench fuzz package package-test

all: build

deps:
	@if ! ( $(DEPS_CHECK) ); then \
	  if [ "$$(id -u)" = 0 ]; then \
	    (apt-get install -y $(DEPS_PKGS) || (apt-get update && apt-get install -y $(DEPS_PKGS))); \
	  else \
	    echo "missing packages; run as root:  apt-get install -y $(DEPS_PKGS)"; exit 1; \
	  fi; \
	fi

# Built with the flags of a Debian package build (hardened) for /usr, so that the
# package is made from this build: its programs are the ones the tests ran.
$(BUILD_DIR)/CMakeCache.txt: | deps
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	launcher=$$(command -v ccache >/dev/null && echo "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"); \
	cmake -S . -B $(BUILD_DIR) $$launcher -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"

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

package: build
	rm -f $(PACKAGE_DIR)/kaviron_*.deb
	cd $(BUILD_DIR) && cpack -G DEB -B $(abspath $(PACKAGE_DIR))
	@if command -v lintian >/dev/null; then \
	  lintian --fail-on error $(PACKAGE_DIR)/kaviron_*.deb; \
	else echo "lintian is not installed: the package was not checked"; fi

# Unpacks the package into a temporary root and runs the installed programs there.
package-test: package
	@root=$$(mktemp -d) && trap 'rm -rf "$$root"' EXIT && \
	dpkg-deb -x $(PACKAGE_DIR)/kaviron_*.deb "$$root" && \
	KAVIRON_INSTALLED_ROOT="$$root" $(BUILD_DIR)/tests/e2e_tests --gtest_filter='InstalledE2E.*'

clean:
	rm -rf $(BUILD_DIR) $(PACKAGE_DIR)
