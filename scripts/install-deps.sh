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
    clang libclang-rt-14-dev llvm
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
