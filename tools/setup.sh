#!/usr/bin/env bash
# Installs the missing Debian packages, configures and builds. Sourced by ./run and ./test.
set -euo pipefail

WXN8_PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-charts-dev qt6-pdf-dev
    libxml2-dev libxslt1-dev libminizip-dev zlib1g-dev libdeflate-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libxml2-utils xsltproc unzip zip icoutils mdbtools-dev xdg-utils poppler-utils fonts-liberation2
    libsodium-dev
    libhunspell-dev hunspell-en-us hunspell-en-gb libmythes-dev mythes-en-us
    unixodbc-dev libsqliteodbc sqlite3 libsqlite3-dev
)

wxn8_install_packages() {
    local missing=()
    local pkg
    for pkg in "${WXN8_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

wxn8_build() {
    local build_dir="${WXN8_BUILD_DIR:-build}"
    local jobs
    jobs="$(nproc)"
    # The benchmark programs are built unless the caller says otherwise (./test does: the suite never runs them).
    local benchmarks="${WXN8_BENCHMARKS:-ON}"
    if [ ! -f "$build_dir/build.ninja" ] \
        || ! grep -qx "WXN8_BENCHMARKS:BOOL=$benchmarks" "$build_dir/CMakeCache.txt" 2>/dev/null; then
        cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWXN8_BENCHMARKS="$benchmarks"
    fi
    cmake --build "$build_dir" -j "$jobs"
}

wxn8_install_packages
wxn8_build
