# Set-up and everyday commands. Each target first installs what a fresh Debian machine lacks,
# then drives CMake in build/ (build-sanitize/ for the sanitizer build).

BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
PACKAGES   := cmake g++ ninja-build pkg-config libgtest-dev libbenchmark-dev qt6-base-dev \
              fonts-liberation2 xvfb xauth imagemagick \
              desktop-file-utils appstream dpkg-dev file qt6-translations-l10n \
              dbus at-spi2-core python3-pyatspi xdotool
PREFIX     ?= /usr/local
SUDO       := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
CTEST_ARGS ?= --output-on-failure -j2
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
WINDOWS_BUILD    := build-windows
WINDOWS_PACKAGES := cmake ninja-build g++-mingw-w64-x86-64-posix googletest wine64 nsis xz-utils \
                    qt6-base-dev qt6-translations-l10n fonts-liberation2 xvfb imagemagick
BENCH_CONFIGURE = cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
                  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DTAVELIN_BUILD_BENCH=ON

.PHONY: all deps configure build run test test-sanitize test-platforms install package bench fuzz \
        exhaustive windows package-windows test-windows clean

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
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD)

# Builds only the program, not the tests.
run: deps configure
	cmake --build $(BUILD) --target tavelin2_P
	./$(BUILD)/ui/tavelin2_P

test: build
	ctest --test-dir $(BUILD) $(CTEST_ARGS)

# The whole suite, window tests included, under the address and undefined-behaviour sanitizers.
test-sanitize:
	$(MAKE) test BUILD=build-sanitize BUILD_TYPE=Debug CMAKE_ARGS=-DTAVELIN_SANITIZE=ON

# The logic and its GoogleTest suite (no window) for 32-bit x86 Linux under qemu-i386, x86-64
# Linux on the model, 64-bit ARM Linux under qemu-aarch64 and 64-bit Windows under Wine, each
# in build-platforms/<target>/ and ending with "<target>: N passed, M failed"; 32-bit Windows
# is compiled and linked only ("i686-windows: built"). Every target is tried; fails if any fails.
test-platforms:
	$(MAKE) deps PACKAGES="$(PLATFORM_PACKAGES)"
	@status=0; \
	for t in $(PLATFORMS); do cmake/test-platform.sh $$t build-platforms/$$t || status=1; done; \
	echo; for t in $(PLATFORMS); do cat build-platforms/$$t/result; done; \
	exit $$status

# The program for 64-bit Windows, linked statically: $(WINDOWS_BUILD)/ui/tavelin2_P.exe. The
# static Qt is built once (about half an hour) into ~/.cache/tavelin2 (XDG_CACHE_HOME) and
# reused; a new build folder is made whenever the Qt in use changes.
windows:
	$(MAKE) deps PACKAGES="$(WINDOWS_PACKAGES)"
	qt=$$(cmake/qt-windows.sh) && \
	{ grep -qsF "$$qt/" $(WINDOWS_BUILD)/CMakeCache.txt || rm -rf $(WINDOWS_BUILD); } && \
	cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
	    -DCMAKE_TOOLCHAIN_FILE=$$qt/lib/cmake/Qt6/qt.toolchain.cmake \
	    -DQT_CHAINLOAD_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchains/x86_64-windows.cmake \
	    -DCMAKE_CROSSCOMPILING_EMULATOR=$(CURDIR)/cmake/wine-run.sh \
	    -DTAVELIN_GTEST_SOURCE=/usr/src/googletest
	cmake --build $(WINDOWS_BUILD) --target tavelin2_P

# The German installer $(WINDOWS_BUILD)/Tavelin2-<version>-Setup-x64.exe and the portable
# $(WINDOWS_BUILD)/Tavelin2-<version>-x64.zip holding the program alone.
package-windows: windows
	cmake --build $(WINDOWS_BUILD) --target windows_package

# The logic's suite and the window tests under Wine, then the installer installed, the program
# started and uninstalled; ends with one line each (cmake/test-windows.sh).
test-windows: package-windows
	cmake/test-windows.sh $(WINDOWS_BUILD)

# The program with its launcher entry, icon and software-centre data under PREFIX; DESTDIR, when
# given, is put in front of every path, as for staged installs.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package in $(BUILD)/; dpkg-shlibdeps works out which Qt runtime packages it needs.
package: build
	cd $(BUILD) && cpack -G DEB

# The loops against a plain store loop, the clicks, and start-up against a bare window, from a
# Release build of their own in build-bench/; ends with a short table.
bench: deps
	$(BENCH_CONFIGURE)
	cmake --build build-bench --target tavelin_bench
	./build-bench/bench/tavelin_bench $(BENCH_ARGS)

# The processor against the machine over every pair (A, B), results and flags; hours, not CI.
exhaustive: deps
	$(BENCH_CONFIGURE)
	cmake --build build-bench --target exhaustive_check
	./build-bench/bench/exhaustive_check

# libFuzzer on the field rules for FUZZ_SECONDS, built by clang in build-fuzz/. New inputs go to
# build-fuzz/corpus/, failing ones to build-fuzz/crashes/; fuzz/corpus/ is only read.
fuzz:
	$(MAKE) deps PACKAGES="$(FUZZ_PACKAGES)"
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=clang++ -DTAVELIN_FUZZ=ON
	cmake --build build-fuzz --target conversion_fuzzer
	mkdir -p build-fuzz/corpus build-fuzz/crashes
	./build-fuzz/fuzz/conversion_fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=build-fuzz/crashes/ build-fuzz/corpus fuzz/corpus

clean:
	rm -rf build build-*
