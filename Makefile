# The two entry points: `make run` and `make test`. Both install missing
# Debian packages first, then configure and build in release mode.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# Let ccache reuse objects made from another checkout of the same sources.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true
# Precompiled headers can be cached only with these relaxations.
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
ARGS ?=
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DTG_WERROR=ON
endif

.PHONY: run test build deps configure bench clean web web-serve web-test

# The browser build (docs in README.md, "In a browser"): Debian's emscripten, the libraries
# built from Debian's sources into a cache outside the clone (tools/web/build-deps.sh).
WEB_DIR ?= build-web
WEB_PORT ?= 8080
# Debian's emscripten runs its JS tools with Debian's node modules and its own python3.
web web-test: export NODE_PATH := /usr/share/nodejs
web web-test: export EMSDK_PYTHON := /usr/bin/python3

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target teeterglide
	$(BUILD_DIR)/teeterglide $(ARGS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

web:
	@prefix="$$(tools/web/build-deps.sh | tail -n 1)" && \
	  emcmake cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTG_WEB_PREFIX="$$prefix" \
	    $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(WEB_DIR) -j $(JOBS)

# Serves the page on this machine only, for a person to play: http://127.0.0.1:$(WEB_PORT)/
web-serve: web
	@echo "Teeter & Glide: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops)"
	@cd $(WEB_DIR) && exec $$(command -v /usr/bin/python3 || command -v python3) -m http.server $(WEB_PORT) --bind 127.0.0.1

# Plays both games in headless Chromium (tools/web/test/).
web-test: web
	@tools/web/test/run-page-tests.sh $(WEB_DIR)

clean:
	rm -rf $(BUILD_DIR) build-asan build-tsan build-nopch build-clang $(WEB_DIR)
