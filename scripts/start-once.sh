#!/usr/bin/env bash
# Starts a built program once on the sample study, as a user would, on the X server of
# $DISPLAY (run it under xvfb-run): a private base folder, a window manager (openbox) as on a
# clinic's desktop, the main window awaited until its title names the study, the screen's
# pixels read from the X server (the panes must show pictures, not a blank window), then
# Alt+Q (File › Exit) and a clean end. Fails with the reason when any step does not happen.
# Usage: scripts/start-once.sh BUILD_FOLDER
set -euo pipefail
build="$1"
programa="$build/src/tavuko"
amostra="$build/amostra/samples/Cranium"
[ -x "$programa" ] || { echo "start-once: $programa is not built" >&2; exit 1; }
[ -f "$amostra/.made" ] || { echo "start-once: the sample study $amostra is not made" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "start-once: no X server (DISPLAY is empty)" >&2; exit 1; }

trabalho=$(mktemp -d)
pid_prog=""
pid_wm=""
terminar() {
  [ -n "$pid_prog" ] && kill -9 "$pid_prog" 2>/dev/null || true
  [ -n "$pid_wm" ] && kill "$pid_wm" 2>/dev/null || true
  rm -rf "$trabalho"
}
trap terminar EXIT

openbox >/dev/null 2>&1 & pid_wm=$!
mkdir -p "$trabalho/base"
TAVUKO_BASE="$trabalho/base" "$programa" "$amostra" >"$trabalho/saida.txt" 2>&1 & pid_prog=$!

# The study is open when the main window's title carries its folder.
janela=""
for _ in $(seq 180); do
  kill -0 "$pid_prog" 2>/dev/null || { echo "start-once: the program ended before showing the study:" >&2; tail -20 "$trabalho/saida.txt" >&2; exit 1; }
  janela=$(xdotool search --onlyvisible --name '^Tavuko - ' 2>/dev/null | head -1 || true)
  [ -n "$janela" ] && break
  sleep 1
done
[ -n "$janela" ] || { echo "start-once: no main window with the study after 180 s" >&2; exit 1; }

# The panes draw after the window shows: judge the screen once every pane shows a picture,
# for at most 60 s. The four panes fill the window's left four fifths below its tool bars, two
# by two; the middle of each (a tenth of the window each way) must hold at least 8 grey levels:
# a black or blank pane holds two or three (its cross-hair), the sample's skull and slices
# (even the brain's even grey on the coronal pane) well over ten.
eval "$(xdotool getwindowgeometry --shell "$janela")"
read -r LARG_TELA ALT_TELA < <(xdotool getdisplaygeometry)
WIDTH=$(( WIDTH < LARG_TELA - X ? WIDTH : LARG_TELA - X ))
HEIGHT=$(( HEIGHT < ALT_TELA - Y ? HEIGHT : ALT_TELA - Y ))
julgar='
import sys
w, h = int(sys.argv[1]), int(sys.argv[2])
px = sys.stdin.buffer.read()
niveis = []
for cx in (0.2, 0.58):
    for cy in (0.33, 0.78):
        x0, y0 = int((cx - 0.05) * w), int((cy - 0.05) * h)
        x1, y1 = int((cx + 0.05) * w), int((cy + 0.05) * h)
        niveis.append(len({px[y * w + x] for y in range(y0, y1) for x in range(x0, x1)}))
print(min(niveis), " ".join(map(str, niveis)))
'
niveis=0
for _ in $(seq 60); do
  read -r niveis todos < <(ffmpeg -loglevel error -f x11grab -video_size "${WIDTH}x${HEIGHT}" -i "$DISPLAY+$X,$Y" \
             -frames:v 1 -f rawvideo -pix_fmt gray - | python3 -c "$julgar" "$WIDTH" "$HEIGHT")
  [ "$niveis" -ge 8 ] && break
  sleep 1
done
[ "$niveis" -ge 8 ] || { echo "start-once: a pane shows no picture (grey levels in the panes' middles: $todos)" >&2; exit 1; }

xdotool windowactivate --sync "$janela"
xdotool key --clearmodifiers alt+q
for _ in $(seq 60); do
  kill -0 "$pid_prog" 2>/dev/null || break
  sleep 1
done
if kill -0 "$pid_prog" 2>/dev/null; then
  echo "start-once: the program did not end 60 s after Alt+Q" >&2
  exit 1
fi
set +e
wait "$pid_prog"; codigo=$?
set -e
pid_prog=""
[ "$codigo" -eq 0 ] || { echo "start-once: the program ended with code $codigo:" >&2; tail -20 "$trabalho/saida.txt" >&2; exit 1; }
echo "start-once: $programa showed the sample study (grey levels in the four panes: $todos) and ended cleanly"
