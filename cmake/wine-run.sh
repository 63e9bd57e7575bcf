#!/usr/bin/env bash
# Runs a Windows program under Wine; CTest calls it for every test of the Windows build. Wine
# hands no QT_* variable to its programs (a Linux desktop's Qt settings would not fit), but
# passes WINEQT_* on as QT_*: so the tests' QT_* settings are renamed here. WINEPREFIX, and the
# display for the Windows platform, come from the caller.
#
# Usage: cmake/wine-run.sh PROGRAM.exe [ARGUMENT...]
set -euo pipefail
for name in $(compgen -e); do
    if [[ $name == QT_* ]]; then
        export "WINE$name=${!name}"
    fi
done
exec /usr/lib/wine/wine64 "$@"
