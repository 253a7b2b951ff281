# Wraps CMake and CTest: `make run` reads the shipped guide, `make test`
# builds everything and runs every test, also under ASan and UBSan.
BUILD := build
ASAN := build/asan
JOBS := $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test clean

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

test: build $(ASAN)/CMakeCache.txt
	cmake --build $(ASAN) -j $(JOBS)
	ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
