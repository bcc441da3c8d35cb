#!/bin/bash
# wineprefix.sh WINE PREFIX: makes a fresh private Wine prefix for this test run, once, for every
# test that runs Windows programs in it. Each wait ends at its event: wineboot's end, then the
# end of Wine's server and of the services it started for the new prefix.
# The forms ask for Liberation Sans, with Arial after it; Wine finds Debian's Liberation fonts
# itself, and Arial is mapped to Liberation Sans (its metric twin), so that what the program
# draws here is what it draws on Windows.
set -eu
wine=$1
prefix=$2
server=$(dirname "$wine")/wineserver
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree=;mshtml='
unset DISPLAY WAYLAND_DISPLAY
if [ -d "$prefix" ]; then
    "$server" -k 2>/dev/null || true
    "$server" -w
    rm -rf "$prefix"
fi
"$wine" wineboot --init
"$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v Arial /t REG_SZ /d 'Liberation Sans' /f
"$server" -w
