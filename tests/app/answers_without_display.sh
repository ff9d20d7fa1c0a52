#!/usr/bin/env bash
# --help and --version answer on a machine without any display: the platform that needs one is
# asked for and no display is there.
set -euo pipefail
app=$1
version=$2
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$app" "$@"
}
help=$(run --help)
for line in "Usage: $app [options]" 'Tav Calculator' '  --scale <n>' \
    '  -h, --help' '  -v, --version'; do
    if ! grep -qF -- "$line" <<<"$help"; then
        echo "--help lacks '$line':" >&2
        echo "$help" >&2
        exit 1
    fi
done
for words in "--version" "-v" "--scale 2 --version"; do
    # shellcheck disable=SC2086
    got=$(run $words)
    if [[ $got != "Tav Calculator $version" ]]; then
        echo "$words answered '$got'" >&2
        exit 1
    fi
done
