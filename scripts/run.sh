#!/usr/bin/env bash
# Installs what is missing, builds Rodavo and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found (DISPLAY and WAYLAND_DISPLAY are empty): starting without a visible window." >&2
    export QT_QPA_PLATFORM=offscreen
fi
exec build/bin/rodavo "$@"
