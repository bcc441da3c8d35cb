#!/bin/bash
# winerun.sh WINE PREFIX DLLDIRS SUITE: runs a QtTest suite built for Windows under Wine in the
# test run's prefix (wineprefix.sh), finding its DLLs in DLLDIRS (Linux folders, separated by
# colons), and exits as the suite did. The suite's report comes through; Wine's words do not.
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
# WORKAROUND: under Wine, what the Windows Qt writes on its standard output and error never
# reaches a pipe: the suite writes its report, its warnings included, to a file, shown here.
report=$(mktemp --suffix=.txt)
trap 'rm -f "$report"' EXIT
status=0
"$wine" "$1" -o "Z:${report//\//\\},txt" || status=$?
cat "$report"
exit "$status"
