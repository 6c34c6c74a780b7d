# Two entry points for a fresh Debian 12 machine: `make run` and `make test`.
BUILD   ?= build
TYPE    ?= RelWithDebInfo
PREFIX  ?= /usr/local
FUZZ_SECONDS ?= 60
JOBS    ?= $(shell nproc)

.PHONY: deps configure build run test bench fuzz install package screenshots format clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-program $(BUILD)

test: build
	@scripts/run-tests $(BUILD)

bench: build
	@$(BUILD)/bench/rulivane-bench

fuzz: deps
	@cmake -S . -B $(BUILD)-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DRULIVANE_FUZZ=ON >/dev/null
	@cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzz-profile
	@scripts/run-fuzz $(BUILD)-fuzz $(FUZZ_SECONDS)

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	@cd $(BUILD) && cpack -G DEB

screenshots: build
	@scripts/screenshots $(BUILD) docs

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(BUILD)-fuzz
