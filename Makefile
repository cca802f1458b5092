# make        build everything into build/ (executables in build/bin/)
# make test   build and run every test (unit and end-to-end)
# make demo   build the programs and the stand-ins, make a demo workspace under
#             build/demo/ and start the shell in it
# make package  the Debian package of the build, in build-package/ (checked by lintian when present)
# make package-test  build the package, unpack it and run the installed programs
BUILD_DIR ?= build
PACKAGE_DIR ?= build-package
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The Debian packages: the two lists of .ci/run, the demo's and the tests' on top.
pkgs = $(shell sed -n '/^$(1)=(/,/^)/{/^$(1)=(/d;/^)/d;s/\#.*//;p}' .ci/run)
DEMO_PKGS := $(call pkgs,DEMO_PKGS)
TEST_PKGS := $(call pkgs,TEST_PKGS)
# The programs the demo runs: the five and the stand-ins of the outside programs
# (KAVIRON_DEMO_DOS=1: the DOS test programs too).
DEMO_TARGETS := kaviron kvpad kvmem kvguide kvmap standins \
  $(if $(filter 1,$(KAVIRON_DEMO_DOS)),dos_programs)

# Objects are cached by ccache with paths below the clone taken relative to it (the
# flags map the clone to "."), so every clone of a tree shares the cache's entries.
export CCACHE_BASEDIR := $(CURDIR)

.PHONY: all build test demo deps deps-demo clean bench fuzz package package-test

all: build

# Installs the packages of the lists given that are missing (as root), or says how.
define install-missing
@missing=$$(for p in $(1); do \
    dpkg-query -W -f='$${Status}\n' "$$p" 2>/dev/null | grep -q ' installed$$' || echo "$$p"; \
  done); \
if [ -n "$$missing" ]; then \
  if [ "$$(id -u)" = 0 ]; then \
    export DEBIAN_FRONTEND=noninteractive; \
    apt-get install -y $$missing || (apt-get update && apt-get install -y $$missing); \
  else \
    echo "missing packages; run as root:  apt-get install -y" $$missing; exit 1; \
  fi; \
fi
endef

deps-demo:
	$(call install-missing,$(DEMO_PKGS))

deps:
	$(call install-missing,$(DEMO_PKGS) $(TEST_PKGS))

# Built with the flags of a Debian package build (hardened) for /usr, so that the
# package is made from this build: its programs are the ones the tests ran.
$(BUILD_DIR)/CMakeCache.txt: | deps-demo
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	launcher=$$(command -v ccache >/dev/null && echo "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"); \
	cmake -S . -B $(BUILD_DIR) $$launcher -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"

# A build configured before the tests' packages were there is configured again.
build: deps $(BUILD_DIR)/CMakeCache.txt
	@if grep -q '^KAVIRON_TESTS_CONFIGURED:INTERNAL=OFF' $(BUILD_DIR)/CMakeCache.txt; then \
	  cmake $(BUILD_DIR) >/dev/null; fi
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

demo: $(if $(filter 1,$(KAVIRON_DEMO_DOS)),deps,deps-demo) $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(DEMO_TARGETS)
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
