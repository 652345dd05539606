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
# warnings as errors, the sanitizers, the tests.
ZEL_TEST_OPTIONS=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1"
                  -DZEL_WERROR=ON -DZEL_SANITIZE=ON -DZEL_BUILD_TESTS=ON)

# zel_build BUILD_DIR [cmake options...]
# Compiles through ccache when it is there, so repeated builds only redo what
# changed. A new folder builds with Ninja, whose check of a built tree is
# quick; a folder is configured again only when its options change (the build
# itself does so when a CMakeLists.txt changes).
zel_build() {
    local dir=$1
    shift
    local options=("$@")
    command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    local generator=()
    [ -f "$dir/CMakeCache.txt" ] || generator=(-G Ninja)
    local wanted="${options[*]}"
    if [ ! -f "$dir/CMakeCache.txt" ] || [ "$(cat "$dir/zel-options" 2>/dev/null)" != "$wanted" ]; then
        cmake -S "$ZEL_ROOT" -B "$dir" "${generator[@]}" "${options[@]}"
        printf '%s' "$wanted" > "$dir/zel-options"
    fi
    cmake --build "$dir" -j "$(nproc)"
}

# A decimal-comma locale, so tests can check that numbers ignore the user's locale.
zel_generate_test_locale() {
    locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "Could not generate de_DE.UTF-8; locale tests will be skipped."
}
