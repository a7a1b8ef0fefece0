#!/usr/bin/env bash
# Makes the sample study of `make run` once: the head CT of Debian's invesalius-examples as
# a DICOM series folder under the user's data area. Prints the folder.
set -euo pipefail
tool="$1"
base="${TAVUKO_BASE:-${XDG_DATA_HOME:-$HOME/.local/share}/tavuko}"
out="$base/samples/Cranium"
stamp=3   # raise when the maker's output changes, so old samples are made again
if [ -f "$out/IM0108.dcm" ] && [ "$(cat "$out/.made" 2>/dev/null)" = "$stamp" ]; then echo "$out"; exit 0; fi
src=/usr/share/doc/invesalius-examples/examples/Cranium.inv3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tar -xzf "$src" -C "$work" --wildcards '*/matrix.dat'
mkdir -p "$out.part"
"$tool" "$work"/*/matrix.dat "$out.part" >&2
echo "$stamp" > "$out.part/.made"
rm -rf "$out"; mv "$out.part" "$out"
echo "$out"
