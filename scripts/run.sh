#!/usr/bin/env bash
# Installs what is missing, builds what the program needs to start (the
# program, its database maker and its files; not the tests or benchmarks) and
# starts it. The first time, the build also creates the database
# build/bin/database/Rodavo.db3; the password of its administrator `admin` is
# RODAVO_ADMIN_PASSWORD when set, else a new random one, and this script
# prints it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

database=build/bin/database/Rodavo.db3
new_database=no
if [ ! -e "$database" ]; then
    new_database=yes
    if [ -z "${RODAVO_ADMIN_PASSWORD:-}" ]; then
        RODAVO_ADMIN_PASSWORD=$(set +o pipefail; tr -dc 'A-Za-z0-9' </dev/urandom | head -c 16)
    fi
    export RODAVO_ADMIN_PASSWORD
fi
bash scripts/build.sh program
if [ "$new_database" = yes ]; then
    echo "A new database was created: $database"
    echo "Log in as admin with the password: $RODAVO_ADMIN_PASSWORD"
fi
unset RODAVO_ADMIN_PASSWORD

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found (DISPLAY and WAYLAND_DISPLAY are empty): starting without a visible window." >&2
    export QT_QPA_PLATFORM=offscreen
fi
exec build/bin/rodavo "$@"
