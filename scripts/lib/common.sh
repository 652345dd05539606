# Shared by the scripts: Debian packages the build needs, and the build itself.

ZEL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
ZEL_PACKAGES=(cmake g++ make pkg-config qtbase5-dev qttranslations5-l10n libbenchmark-dev
              libqwt-qt5-dev libqt5svg5-dev libqt5opengl5-dev
              fonts-dejavu-core fonts-droid-fallback locales xvfb xauth xdotool
              ccache ninja-build acl lld)

zel_install_packages() {
    # One query for them all: every script asks on every start.
    local -A installed=()
    local package status
    while read -r package status; do
        [ "$status" = "install ok installed" ] && installed[$package]=1
    done < <(dpkg-query -W -f='${Package} ${Status}\n' "${ZEL_PACKAGES[@]}" 2>/dev/null || true)
    local missing=()
    for package in "${ZEL_PACKAGES[@]}"; do
        [ -n "${installed[$package]:-}" ] || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The configuration scripts/test builds and scripts/bench-build measures:
# warnings as errors, the sanitizers, the tests. Compiled by clang, which
# builds it in half the CPU time GCC takes with the same checks; GCC builds
# every other configuration. ZEL_TEST_PACKAGES are what it needs beyond
# ZEL_PACKAGES (the sanitizers' runtime of clang).
ZEL_TEST_PACKAGES=(clang libclang-rt-14-dev)
ZEL_TEST_OPTIONS=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1"
                  -DZEL_WERROR=ON -DZEL_SANITIZE=ON -DZEL_BUILD_TESTS=ON)

# The build's compilers, moc and linker each allocate some hundreds of
# megabytes in small steps, and a page fault costs more than the work on the
# page on a virtual machine: their heap grows in large steps and in huge
# pages instead (where the kernel gives them on request), which takes a
# fifth off a cold build's CPU time. glibc before 2.35 ignores the first.
ZEL_BUILD_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=1073741824:glibc.malloc.top_pad=67108864

# zel_build_command COMMAND...: runs a configure or build command of the
# build with ZEL_BUILD_TUNABLES (after the caller's own).
zel_build_command() {
    GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}$ZEL_BUILD_TUNABLES" "$@"
}

# zel_build BUILD_DIR [cmake options...]
# Compiles through ccache when it is there, so repeated builds only redo what
# changed. A new folder builds with Ninja, whose check of a built tree is
# quick; a folder is configured again only when its options change (the build
# itself does so when a CMakeLists.txt changes).
zel_build() {
    local dir=$1
    shift
    local options=("$@")
    if command -v ccache >/dev/null; then
        options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        # The test programs share a precompiled header, which ccache takes
        # only with these; the package test's builds inherit them too.
        local sloppiness
        sloppiness=$(ccache -k sloppiness 2>/dev/null || true)
        export CCACHE_SLOPPINESS="${sloppiness:+$sloppiness,}pch_defines,time_macros"
    fi
    local wanted="${options[*]}"
    # CMake keeps a folder's compiler: a folder built by another one starts afresh.
    local compiler_option='-DCMAKE_CXX_COMPILER=[^ ]*'
    if [ -f "$dir/CMakeCache.txt" ] &&
       [ "$(grep -o -- "$compiler_option" "$dir/zel-options" 2>/dev/null)" != "$(grep -o -- "$compiler_option" <<<"$wanted")" ]; then
        rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    fi
    local generator=()
    [ -f "$dir/CMakeCache.txt" ] || generator=(-G Ninja)
    if [ ! -f "$dir/CMakeCache.txt" ] || [ "$(cat "$dir/zel-options" 2>/dev/null)" != "$wanted" ]; then
        zel_build_command cmake -S "$ZEL_ROOT" -B "$dir" "${generator[@]}" "${options[@]}"
        printf '%s' "$wanted" > "$dir/zel-options"
    fi
    zel_build_command cmake --build "$dir" -j "$(nproc)"
}

# A decimal-comma locale, so tests can check that numbers ignore the user's locale.
zel_generate_test_locale() {
    locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "Could not generate de_DE.UTF-8; locale tests will be skipped."
}
