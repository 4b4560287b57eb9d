# Sourced by the other scripts: installs the Debian packages that are missing.
ensure_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building and running the program need: the compiler, Qt, a Chinese
# font and the Chinese translations of Qt's own dialogs.
RUN_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev fonts-wqy-microhei
    qt6-translations-l10n nlohmann-json3-dev libxlsxwriter-dev
    qt6-charts-dev libqt6opengl6-dev)

# What only the tests need besides: the test frameworks, a virtual X server,
# PDF reading, the Debian package and Windows cross-build checks.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth poppler-utils
    python3 python3-openpyxl dpkg-dev desktop-file-utils g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64)
