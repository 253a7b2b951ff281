# Wraps CMake and CTest: `make run` reads the shipped guide, `make run-dos`
# opens its DOS build in DOSBox, `make test` builds everything and runs every
# test, also under ASan and UBSan, and a short run of each fuzz target; `make
# fuzz` runs the fuzz targets for longer; `make install` (PREFIX, DESTDIR),
# `make uninstall` and `make package`. `make run` and `make test` first bring
# the Debian packages they need (packages/run.txt, test.txt) onto a machine
# that lacks them; SETUP=no leaves the machine as it is. `make check-fresh`
# proves that on a new Debian root.
BUILD := build
ASAN := build/asan
FUZZ := build/fuzz
FUZZ_CXX := clang++-14
JOBS := $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
# What the last `make install` wrote, for `make uninstall`.
MANIFEST ?= $(BUILD)/installed-files.txt
SETUP ?= yes

.PHONY: all build build-tree test-tree setup-run setup-test run run-dos test fuzz bench clean install \
        install-only uninstall package check-fresh

all: build

setup-run setup-test:
ifneq ($(SETUP),no)
	@bash packages/setup.sh $(@:setup-%=%)
endif

# Warnings are errors in the builds we test; a plain cmake build keeps them warnings.
STRICT := -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
CONFIGURE := cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(STRICT)

# The normal tree. make run (and make) start it without the tests, so that
# reading needs no GoogleTest; make test turns them on. Either configures it
# again when this file changed.
build-tree: setup-run
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then $(CONFIGURE) -DBUILD_TESTING=OFF; \
	elif [ Makefile -nt $(BUILD)/CMakeCache.txt ]; then $(CONFIGURE); fi

test-tree: setup-test
	@if [ ! -f $(BUILD)/CMakeCache.txt ] || [ Makefile -nt $(BUILD)/CMakeCache.txt ] || \
	    grep -q '^BUILD_TESTING:BOOL=OFF' $(BUILD)/CMakeCache.txt; then $(CONFIGURE) -DBUILD_TESTING=ON; fi

$(ASAN)/CMakeCache.txt: Makefile | setup-test
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DDOCREADER_SANITIZE=ON $(STRICT)

# The fuzz targets need clang's libFuzzer: a tree of their own.
$(FUZZ)/CMakeCache.txt: Makefile | setup-test
	cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOCREADER_FUZZ=ON -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) $(STRICT)

build: build-tree
	cmake --build $(BUILD) -j $(JOBS)

# Only the guide and what makes it: no tests, no DOS or web builds.
run: build-tree
	cmake --build $(BUILD) -j $(JOBS) --target docreader_guide
	./$(BUILD)/docreader-guide

run-dos: build-tree
	cmake --build $(BUILD) -j $(JOBS) --target dos_GUIDE
	bash tools/dosrun/run-dos.sh $(BUILD)/dos/GUIDE.COM

test: test-tree $(ASAN)/CMakeCache.txt $(FUZZ)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)
	cmake --build $(ASAN) -j $(JOBS)
	cmake --build $(FUZZ) -j $(JOBS)
	ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(FUZZ) --output-on-failure -j $(JOBS)

# Long fuzz runs, one target after another, each until it has run its goal
# of inputs (tests/fuzz/fuzz-long.sh) or FUZZ_TIME seconds have passed, on
# all cores but one; each grows its corpus in $(FUZZ)/long/TARGET and keeps
# failing inputs there. The counts come at the end:
#   make fuzz FUZZ_TIME=3600 FUZZ_WORKERS=4 FUZZ_TARGETS=reading
FUZZ_TIME := 10800
FUZZ_WORKERS := $(shell n=$$(nproc 2>/dev/null || echo 2); echo $$((n > 1 ? n - 1 : 1)))
FUZZ_TARGETS := block reading docpack decoder webkeys
# webkeys takes the key translation from the normal build's base page.
fuzz: build $(FUZZ)/CMakeCache.txt
	cmake --build $(FUZZ) -j $(JOBS)
	FUZZ_PAGE=$(BUILD)/web/docreader.html bash tests/fuzz/fuzz-long.sh $(FUZZ) $(FUZZ_TIME) $(FUZZ_WORKERS) $(FUZZ_TARGETS)

bench: build
	bench/run $(BUILD)

install: build
	$(MAKE) install-only

# Installs what is built, without building, stripped as the package is;
# DESTDIR is honoured as it comes.
install-only:
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt >"$(MANIFEST)"

# The manifest's paths already hold the DESTDIR they were installed under.
uninstall:
	DESTDIR= cmake -DMANIFEST="$(MANIFEST)" -P cmake/uninstall.cmake

# The package holds the web reader too, and CPack reads what the programs
# link with dpkg-dev's tools and file: the test tree's packages.
package: setup-test build
	cmake --build $(BUILD) --target package

# A new Debian 12 root, given only git, make and g++, reads the guide with
# make run and passes make test: packages/check-fresh.sh.
check-fresh: setup-test
	bash packages/check-fresh.sh

clean:
	rm -rf $(BUILD)
