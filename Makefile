# Wraps CMake and CTest: `make run` reads the shipped guide, `make run-dos`
# opens its DOS build in DOSBox, `make test` builds everything and runs every
# test, also under ASan and UBSan, and a short run of each fuzz target; `make
# fuzz` runs the fuzz targets for longer; `make install` (PREFIX, DESTDIR),
# `make uninstall` and `make package`.
BUILD := build
ASAN := build/asan
FUZZ := build/fuzz
FUZZ_CXX := clang++-14
JOBS := $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
# What the last `make install` wrote, for `make uninstall`.
MANIFEST ?= $(BUILD)/installed-files.txt

.PHONY: all build run run-dos test fuzz bench clean install install-only uninstall package

all: build

# Warnings are errors in the builds we test; a plain cmake build keeps them warnings.
STRICT := -DCMAKE_COMPILE_WARNING_AS_ERROR=ON

$(BUILD)/CMakeCache.txt: Makefile
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(STRICT)

$(ASAN)/CMakeCache.txt: Makefile
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DDOCREADER_SANITIZE=ON $(STRICT)

# The fuzz targets need clang's libFuzzer: a tree of their own.
$(FUZZ)/CMakeCache.txt: Makefile
	cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOCREADER_FUZZ=ON -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) $(STRICT)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/docreader-guide

run-dos: build
	bash tools/dosrun/run-dos.sh $(BUILD)/dos/GUIDE.COM

test: build $(ASAN)/CMakeCache.txt $(FUZZ)/CMakeCache.txt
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
FUZZ_TIME := 7200
FUZZ_WORKERS := $(shell n=$$(nproc 2>/dev/null || echo 2); echo $$((n > 1 ? n - 1 : 1)))
FUZZ_TARGETS := block reading docpack decoder
fuzz: $(FUZZ)/CMakeCache.txt
	cmake --build $(FUZZ) -j $(JOBS)
	bash tests/fuzz/fuzz-long.sh $(FUZZ) $(FUZZ_TIME) $(FUZZ_WORKERS) $(FUZZ_TARGETS)

bench: build
	bench/run $(BUILD)

install: build
	$(MAKE) install-only

# Installs what is built, without building; DESTDIR is honoured as it comes.
install-only:
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt >"$(MANIFEST)"

# The manifest's paths already hold the DESTDIR they were installed under.
uninstall:
	DESTDIR= cmake -DMANIFEST="$(MANIFEST)" -P cmake/uninstall.cmake

package: build
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD)
