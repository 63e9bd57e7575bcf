# Set-up and everyday commands. Each target first installs what a fresh Debian machine lacks,
# then drives CMake through the presets in CMakePresets.json, so that an IDE that reads them makes
# the same builds: `default` in build/, the others in build-<preset>/ (build-platforms/<target>/).

PRESET     ?= default
BUILD      := $(if $(filter default,$(PRESET)),build,build-$(PRESET))
PACKAGES   := cmake g++ ninja-build pkg-config libgtest-dev libbenchmark-dev qt6-base-dev \
              fonts-liberation2 xvfb xauth imagemagick \
              desktop-file-utils appstream dpkg-dev file qt6-translations-l10n \
              dbus at-spi2-core python3-pyatspi xdotool poppler-utils
PREFIX     ?= /usr/local
SUDO       := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
CTEST_ARGS ?=
FUZZ_SECONDS ?= 60
FUZZ_PACKAGES := cmake ninja-build clang libclang-rt-14-dev
# Debian's i686 cross compiler stands in for g++ -m32: g++-multilib cannot be installed beside
# the aarch64 cross compiler (its packages conflict with gcc-multilib).
PLATFORM_PACKAGES := cmake ninja-build g++ binutils googletest qemu-user \
                     g++-i686-linux-gnu g++-aarch64-linux-gnu \
                     g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64
PLATFORMS := i686-linux x86_64-linux-model aarch64-linux x86_64-windows i686-windows
# The Windows program: the static Qt is built from Debian's qt6-base source with Debian's host
# tools (moc, uic, rcc); Qt's German texts and Liberation Sans are built into the program.
WINDOWS_PACKAGES := cmake ninja-build g++-mingw-w64-x86-64-posix googletest wine64 nsis xz-utils \
                    qt6-base-dev qt6-translations-l10n fonts-liberation2 xvfb imagemagick xdotool
# The program in the browser: Debian's emscripten (with its clang/LLVM, binaryen and node-acorn),
# the static Qt for WebAssembly built like the Windows one, and chromium for the browser tests.
WEB_PACKAGES := cmake ninja-build emscripten node-acorn xz-utils googletest \
                qt6-base-dev qt6-translations-l10n fonts-liberation2 chromium

.PHONY: all deps configure build run test test-sanitize test-platforms install package bench fuzz \
        exhaustive texts screenshots windows-deps windows-qt windows-qt-archive windows \
        package-windows test-windows web-deps wasm-qt wasm-qt-archive web test-web-logic serve-web \
        test-web bench-web bench-click format format-check clean

all: build

# Installs only what is missing, so repeated runs cost a dpkg query and nothing else.
deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
	    echo "Installing:" $$missing; \
	    $(SUDO) apt-get -o DPkg::Lock::Timeout=900 update && \
	    DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get -o DPkg::Lock::Timeout=900 install -y \
	        --no-install-recommends $$missing; \
	fi

$(BUILD)/build.ninja: | deps
	cmake --preset $(PRESET) $(CMAKE_ARGS)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build --preset $(PRESET)

# Builds only the program, not the tests.
run: deps configure
	cmake --build --preset $(PRESET) --target tavelin2_P
	./$(BUILD)/ui/tavelin2_P

test: build
	ctest --preset $(PRESET) $(CTEST_ARGS)

# The whole suite, window tests included, under the address and undefined-behaviour sanitizers.
test-sanitize:
	$(MAKE) test PRESET=sanitize

# The logic and its GoogleTest suite (no window) for 32-bit x86 Linux under qemu-i386, x86-64
# Linux on the model, 64-bit ARM Linux under qemu-aarch64 and 64-bit Windows under Wine, each
# in build-platforms/<target>/ and ending with "<target>: N passed, M failed"; 32-bit Windows
# is compiled and linked only ("i686-windows: built"). Every target is tried; fails if any fails.
test-platforms:
	$(MAKE) deps PACKAGES="$(PLATFORM_PACKAGES)"
	@status=0; \
	for t in $(PLATFORMS); do cmake/test-platform.sh $$t || status=1; done; \
	echo; for t in $(PLATFORMS); do cat build-platforms/$$t/result; done; \
	exit $$status

# The static Qt for Windows alone, into the cache (make windows builds it first when it is missing).
# With QT_WINDOWS_ARCHIVE=FILE a missing Qt is taken from that prepared archive instead of being
# built: its name must carry the current key, and the SHA256SUMS beside it its checksum.
QT_WINDOWS_FROM = $(if $(QT_WINDOWS_ARCHIVE),--from "$(QT_WINDOWS_ARCHIVE)")
windows-qt: windows-deps
	cmake/qt-windows.sh $(QT_WINDOWS_FROM) >/dev/null

# Packs the cached Qt into OUT (named after its key) and writes its checksum into the
# SHA256SUMS beside it: the archive make windows-qt QT_WINDOWS_ARCHIVE=... and CI take.
windows-qt-archive: windows-deps
	@[ -n "$(OUT)" ] || { echo "usage: make windows-qt-archive OUT=FILE.tar.xz" >&2; exit 2; }
	cmake/qt-windows.sh --archive "$(OUT)"

windows-deps:
	$(MAKE) deps PACKAGES="$(WINDOWS_PACKAGES)"

# The sources as .clang-format lays them out: `format` rewrites them, `format-check` (in CI) only
# names the places that differ and fails.
SOURCES = $(shell git ls-files '*.cpp' '*.h')
format:
	$(MAKE) deps PACKAGES=clang-format
	@clang-format -i $(SOURCES)

format-check:
	$(MAKE) deps PACKAGES=clang-format
	@clang-format --dry-run --Werror $(SOURCES) && echo "format: $(words $(SOURCES)) files as .clang-format lays them out"

# The program for 64-bit Windows, linked statically: build-windows/tavelin2_P.exe. The static
# Qt is built once (45 minutes or more on two cores) into ~/.cache/tavelin2 (XDG_CACHE_HOME)
# and reused; a new build folder is made whenever the Qt in use changes.
windows: windows-deps
	qt=$$(cmake/qt-windows.sh $(QT_WINDOWS_FROM)) && \
	{ grep -qsF "$$qt/" build-windows/CMakeCache.txt || rm -rf build-windows; } && \
	TAVELIN_QT_WINDOWS=$$qt cmake --preset windows
	cmake --build --preset windows

# The German installer build-windows/Tavelin2-<version>-Setup-x64.exe and the portable
# build-windows/Tavelin2-<version>-x64.zip holding the program alone.
package-windows: windows
	cmake --build --preset package-windows

# The logic's suite and the window tests under Wine, then the installer installed, the program
# started and uninstalled; ends with one line each (cmake/test-windows.sh).
test-windows: package-windows
	cmake/test-windows.sh

# The static Qt for WebAssembly alone, into the cache (make web builds it first when it is
# missing); QT_WASM_ARCHIVE=FILE takes a missing Qt from a prepared archive, as for Windows.
QT_WASM_FROM = $(if $(QT_WASM_ARCHIVE),--from "$(QT_WASM_ARCHIVE)")
wasm-qt: web-deps
	cmake/qt-wasm.sh $(QT_WASM_FROM) >/dev/null

# Packs the cached Qt for WebAssembly into OUT (named after its key), its checksum beside it.
wasm-qt-archive: web-deps
	@[ -n "$(OUT)" ] || { echo "usage: make wasm-qt-archive OUT=FILE.tar.xz" >&2; exit 2; }
	cmake/qt-wasm.sh --archive "$(OUT)"

web-deps:
	$(MAKE) deps PACKAGES="$(WEB_PACKAGES)"

# The program in the browser, in build-web/: index.html, the program's .js and .wasm and Qt's
# loader, to be put on any web server as they are. The static Qt for WebAssembly is built once
# (about 25 minutes of processor time) into the cache and reused, as for Windows.
web: web-deps
	qt=$$(cmake/qt-wasm.sh $(QT_WASM_FROM)) && \
	{ grep -qsF "$$qt/" build-web/CMakeCache.txt || rm -rf build-web; } && \
	TAVELIN_QT_WASM=$$qt cmake --preset web
	NODE_PATH=/usr/share/nodejs cmake --build --preset web

# Serves build-web/ on http://127.0.0.1:8080/ (WEB_PORT) until Ctrl+C.
WEB_PORT ?= 8080
serve-web: web
	web/serve.py build-web --port $(WEB_PORT)

# The browser's program in headless chromium, typed into and clicked by real key and mouse
# events (web/test/test-web.mjs; puppeteer-core as pinned by web/test/package-lock.json); ends
# with "web: N passed, M failed". The screenshots are left in build-web/.
test-web: web
	cd web/test && { [ node_modules/.package-lock.json -nt package-lock.json ] || \
	    npm ci --no-audit --no-fund --ignore-scripts; }
	node web/test/test-web.mjs build-web

# The browser's program measured (web/test/bench-web.mjs): the download's size, raw and
# compressed, the time to the window's first frame in headless chromium, and the longest runs of
# pages 3 and 4 on the model. A short table; BENCH_WEB_RUNS first frames (default 3).
BENCH_WEB_RUNS ?= 3
bench-web: web
	cd web/test && { [ node_modules/.package-lock.json -nt package-lock.json ] || \
	    npm ci --no-audit --no-fund --ignore-scripts; }
	node web/test/bench-web.mjs build-web $(BENCH_WEB_RUNS)

# The logic's suite compiled to WebAssembly and run under node, in build-platforms/wasm/; ends
# with "wasm: N passed, M failed". Needs emscripten only, not the Qt for WebAssembly.
test-web-logic: web-deps
	cmake/test-platform.sh wasm

# The program with its launcher entry, icon and software-centre data under PREFIX; DESTDIR, when
# given, is put in front of every path, as for staged installs.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package in $(BUILD)/; dpkg-shlibdeps works out which Qt runtime packages it needs.
package: build
	cd $(BUILD) && cpack -G DEB

# Every text the program adds, for a fixed table of inputs that reaches each explanation, in one
# file for a reviewer: $(BUILD)/texts.md.
# The handbook's pictures, taken from the real window on a virtual X display: docs/bilder/.
screenshots: build
	xvfb-run -a -s "-screen 0 1920x1200x24" ./$(BUILD)/tests/tavelin2_screenshots docs/bilder

texts: deps configure
	cmake --build --preset $(PRESET) --target tavelin2_texts
	./$(BUILD)/tests/tavelin2_texts $(BUILD)/texts.md

# The loops against a plain store loop, the clicks, and start-up against a bare window, from a
# Release build of their own in build-bench/; ends with a short table.
# BENCH_ARGS reaches the bench as words of the environment, not as shell text: a filter such as
# 'a|b' or 'x*' stays one argument. BENCH_PRESET=bench-model runs them with the register level
# on the C++ model, as in the browser, from build-bench-model/.
BENCH_PRESET ?= bench
bench: export BENCH_ARGS := $(BENCH_ARGS)
bench: deps
	cmake --preset $(BENCH_PRESET)
	cmake --build --preset $(BENCH_PRESET)
	set -f; ./build-$(BENCH_PRESET)/bench/tavelin_bench $$BENCH_ARGS

# A click on Start of pages 1, 2 and 4 in the browser against the same click in the desktop's
# window with the register level on the model: the startClick benchmark from build-bench-model/
# (its JSON in build-bench-model/startclick.json), then bench-web's click rows with the ratios.
# BENCH_WEB_FOLDER names a browser build made elsewhere; only build-web/ is made first.
BENCH_WEB_FOLDER ?= build-web
bench-click: $(if $(filter build-web,$(BENCH_WEB_FOLDER)),web,web-deps)
	$(MAKE) bench BENCH_PRESET=bench-model BENCH_ARGS="--benchmark_filter=^startClick/ \
	    --startup_runs=0 --benchmark_out=build-bench-model/startclick.json \
	    --benchmark_out_format=json"
	cd web/test && { [ node_modules/.package-lock.json -nt package-lock.json ] || \
	    npm ci --no-audit --no-fund --ignore-scripts; }
	BENCH_WEB_ONLY=clicks node web/test/bench-web.mjs $(BENCH_WEB_FOLDER) 0 \
	    build-bench-model/startclick.json

# The processor against the machine over every pair (A, B), results and flags; minutes, not CI.
exhaustive: deps
	cmake --preset bench
	cmake --build --preset exhaustive
	./build-bench/bench/exhaustive_check

# libFuzzer for FUZZ_SECONDS, built by clang in build-fuzz/: half the time on the field rules,
# half on a learner's listings (assembler and machine). New inputs go to build-fuzz/corpus/ and
# build-fuzz/assembler-corpus/, failing ones to build-fuzz/crashes/; fuzz/ is only read.
fuzz:
	$(MAKE) deps PACKAGES="$(FUZZ_PACKAGES)"
	cmake --preset fuzz
	cmake --build --preset fuzz
	mkdir -p build-fuzz/corpus build-fuzz/assembler-corpus build-fuzz/crashes
	./build-fuzz/fuzz/conversion_fuzzer -max_total_time=$$(( $(FUZZ_SECONDS) / 2 )) \
	    -print_final_stats=1 -artifact_prefix=build-fuzz/crashes/ build-fuzz/corpus fuzz/corpus
	./build-fuzz/fuzz/assembler_fuzzer -max_total_time=$$(( ($(FUZZ_SECONDS) + 1) / 2 )) \
	    -print_final_stats=1 -artifact_prefix=build-fuzz/crashes/listing- \
	    build-fuzz/assembler-corpus fuzz/assembler-corpus

clean:
	rm -rf build build-*
