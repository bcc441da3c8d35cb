#!/bin/bash
# winerun.sh WINE PREFIX DLLDIRS PROGRAM [ARGUMENT...]: runs a Windows program under Wine in the
# test run's prefix (wineprefix.sh), finding its DLLs in DLLDIRS (Linux folders, separated by
# colons), and exits as the program did. The program's own words come through; Wine's do not.
set -eu
wine=$1
export WINEPREFIX=$2
dlls=$3
shift 3
path=""
IFS=: read -r -a folders <<<"$dlls"
for folder in "${folders[@]}"; do
    path+="Z:${folder//\//\\};"
done
export WINEPATH=$path WINEDEBUG=-all WINEDLLOVERRIDES='mscoree=;mshtml='
exec "$wine" "$@"
