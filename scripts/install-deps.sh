#!/usr/bin/env bash
# Installs the Debian 12 packages Rodavo needs to build, run and test, when missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev qt6-qpa-plugins qt6-translations-l10n
    libsqlite3-dev sqlite3
    libcurl4-openssl-dev libssl-dev libxlsxwriter-dev
    python3-xlrd python3-openpyxl python3-aiosmtpd python3-pyftpdlib poppler-utils
    libgtest-dev libgmock-dev libbenchmark-dev
    python3
    # The compiler and linker of every build (scripts/build.sh), with the
    # run-times of the sanitizers and of libFuzzer; llvm's symbolizer names
    # the lines of a sanitizer report.
    clang-16 lld-16 libclang-rt-16-dev llvm
    # What a desktop has: its fonts (the tests draw with them) and a German
    # locale (tests run under it as well).
    fonts-liberation2 fonts-noto-core fonts-dejavu-extra locales
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The German locale the tests also run under.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "The locale de_DE.UTF-8 is missing and making it needs root" >&2
        exit 1
    fi
    sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null
fi
