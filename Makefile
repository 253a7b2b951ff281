# Wraps CMake and CTest: `make run` reads the shipped guide, `make run-dos`
# opens its DOS build in DOSBox, `make test` builds everything and runs every
# test, also under ASan and UBSan; `make install` (PREFIX, DESTDIR), `make
# uninstall` and `make package`.
BUILD := build
ASAN := build/asan
JOBS := $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
# What the last `make install` wrote, for `make uninstall`.
MANIFEST ?= $(BUILD)/installed-files.txt

.PHONY: all build run run-dos test bench clean install install-only uninstall package

all: build

# Warnings are errors in the builds we test; a plain cmake build keeps them warnings.
STRICT := -DCMAKE_COMPILE_WARNING_AS_ERROR=ON

$(BUILD)/CMakeCache.txt: Makefile
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(STRICT)

$(ASAN)/CMakeCache.txt: Makefile
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DDOCREADER_SANITIZE=ON $(STRICT)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/docreader-guide

run-dos: build
	bash tools/dosrun/run-dos.sh $(BUILD)/dos/GUIDE.COM

test: build $(ASAN)/CMakeCache.txt
	cmake --build $(ASAN) -j $(JOBS)
	ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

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
