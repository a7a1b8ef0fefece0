#!/usr/bin/env bash
# Makes the sample study of `make run` once: the head CT of Debian's invesalius-examples as
# a DICOM series folder under the user's data area. Prints the folder.
set -euo pipefail
tool="$1"
base="${TAVUKO_BASE:-${XDG_DATA_HOME:-$HOME/.local/share}/tavuko}"
out="$base/samples/Cranium"
stamp=3   # raise when the maker's output changes, so old samples are made again
made() { [ -f "$out/IM0108.dcm" ] && [ "$(cat "$out/.made" 2>/dev/null)" = "$stamp" ]; }
if made; then echo "$out"; exit 0; fi
# Tests running at once may all ask for the sample: one makes it, the others wait for it.
mkdir -p "$base/samples"
exec 9>"$base/samples/.making"
flock 9
if made; then echo "$out"; exit 0; fi
src=/usr/share/doc/invesalius-examples/examples/Cranium.inv3
work=$(mktemp -d)
part=$(mktemp -d "$base/samples/.Cranium.XXXXXX")
chmod 755 "$part"
trap 'rm -rf "$work" "$part"' EXIT
tar -xzf "$src" -C "$work" --wildcards '*/matrix.dat'
"$tool" "$work"/*/matrix.dat "$part" >&2
echo "$stamp" > "$part/.made"
rm -rf "$out"; mv "$part" "$out"
echo "$out"
