#!/usr/bin/env bash
# zelglobe in a window on a virtual X display: scripted window events drive it as a user would.
# A mouse drag turns the globe, the wheel zooms, a resize changes the screen size the engine
# reports, Escape is the back key and the window's close ends the run.
#   run-in-window.sh ZELGLOBE SAMPLE_SETTINGS
# Exits 77 (skipped) when no virtual X display can start here.
set -u
zelglobe="$1"
settings="$2"
if ! command -v xvfb-run >/dev/null; then
  echo "SKIP: xvfb-run is not installed (Debian package xvfb)"
  exit 77
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/zel-window-XXXXXX")"
trap 'rm -rf "$work"' EXIT
# The window is 640x360 (wider than tall: a pad's layout); script positions are screen pixels
# from the bottom-left corner. A click on the privacy dialog's "同意" (shown once the globe scene
# starts) accepts it; the prompts that follow it are closed, so the globe takes the input.
cat >"$work/script.json" <<'JSON'
{"steps": [
  {"frame": 250, "tap": [248, 83]},
  {"frame": 280, "closeWindows": true},
  {"frame": 300, "report": "before the drag"},
  {"frame": 302, "drag": {"from": [320, 180], "by": [240, 0], "frames": 12}},
  {"frame": 330, "report": "after the drag"},
  {"frame": 400, "report": "before the wheel"},
  {"frame": 402, "wheel": {"at": [320, 180], "steps": 4}},
  {"frame": 470, "report": "after the wheel"},
  {"frame": 480, "resize": [800, 600]},
  {"frame": 540, "report": "after the resize"},
  {"frame": 550, "key": "Escape"},
  {"frame": 600, "close": true}
]}
JSON
timeout 300 xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
  "$zelglobe" --window --frames 3000 --size 640x360 --audio null --settings "$settings" \
  --data-dir "$work/data" --input "$work/script.json" >"$work/log" 2>&1
rc=$?
log="$(cat "$work/log")"
if grep -q "Xvfb failed to start\|xvfb-run: error" "$work/log" || { [ $rc -eq 3 ] && grep -q "no display" "$work/log"; }; then
  echo "SKIP: no X server could start: $log"
  exit 77
fi
fail() {
  echo "FAIL: $1"
  echo "$log"
  exit 1
}
[ $rc -eq 0 ] || fail "zelglobe in a window exited $rc"

# report LABEL -> "lat lon zoom screen"
report() {
  sed -n "s/.*report '$1': centre \([-0-9.]*\) \([-0-9.]*\), zoom \([-0-9.]*\), screen \([0-9x]*\).*/\1 \2 \3 \4/p" "$work/log" | head -1
}
read -r _ lon0 _ screen0 <<<"$(report "before the drag")"
read -r _ lon1 _ _ <<<"$(report "after the drag")"
read -r _ _ zoom2 _ <<<"$(report "before the wheel")"
read -r _ _ zoom3 _ <<<"$(report "after the wheel")"
read -r _ _ _ screen4 <<<"$(report "after the resize")"
[ -n "${lon0:-}" ] && [ -n "${lon1:-}" ] && [ -n "${zoom2:-}" ] && [ -n "${zoom3:-}" ] && [ -n "${screen4:-}" ] ||
  fail "a report is missing from the log"

# The drag turned the globe by ten degrees of longitude or more, across the date line too.
awk -v a="$lon0" -v b="$lon1" 'BEGIN { d = b - a; if (d > 180) d -= 360; if (d < -180) d += 360; exit !(d >= 10 || d <= -10) }' ||
  fail "the drag did not turn the globe ($lon0 -> $lon1)"
awk -v a="$zoom2" -v b="$zoom3" 'BEGIN { exit !(a != b) }' || fail "the wheel did not change the zoom ($zoom2)"
[ "$screen0" = "640x360" ] && [ "$screen4" = "800x600" ] ||
  fail "the screen should be 640x360, then 800x600 after the resize: $screen0, $screen4"
grep -q "window resized to 800x600" "$work/log" || fail "the renderer did not follow the resize"
grep -q "\[zelglobe\] back key" "$work/log" || fail "Escape did not arrive as the back key"
grep -q '"HasSignedPrivacy": 1' "$work/data/preferences.json" || fail "the click on the privacy dialog's button did not reach it"
stopped="$(sed -n 's/.*stopped after \([0-9]*\) frames.*/\1/p' "$work/log")"
[ -n "$stopped" ] && [ "$stopped" -le 700 ] || fail "closing the window should end the run near frame 600 (stopped after '$stopped')"
grep -a "report\|back key\|resized" "$work/log"
echo "window run: longitude $lon0 -> $lon1, zoom $zoom2 -> $zoom3, screen $screen0 -> $screen4, stopped after $stopped frames"

# A window taller than wide plays a phone held upright; the phone's turn to landscape (as for a
# full-screen picture) turns the window, and the turn back stands it upright again.
cat >"$work/turn.json" <<'JSON'
{"steps": [
  {"frame": 60, "report": "upright"},
  {"frame": 70, "turn": "landscape"},
  {"frame": 110, "report": "turned"},
  {"frame": 120, "turn": "portrait"},
  {"frame": 160, "report": "upright again"},
  {"frame": 170, "close": true}
]}
JSON
timeout 300 xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
  "$zelglobe" --window --frames 1000 --size 360x640 --audio null --settings "$settings" \
  --data-dir "$work/data-phone" --input "$work/turn.json" >"$work/log" 2>&1
rc=$?
log="$(cat "$work/log")"
[ $rc -eq 0 ] || fail "zelglobe in a phone's window exited $rc"
read -r _ _ _ up <<<"$(report "upright")"
read -r _ _ _ turned <<<"$(report "turned")"
read -r _ _ _ again <<<"$(report "upright again")"
[ "$up" = "360x640" ] && [ "$turned" = "640x360" ] && [ "$again" = "360x640" ] ||
  fail "the phone's window should turn 360x640 -> 640x360 -> 360x640: $up, $turned, $again"
grep -q "window resized to 640x360" "$work/log" || fail "the renderer did not follow the turn"
echo "phone window run: screen $up -> $turned -> $again"
