#!/usr/bin/env bash
# A returning player in the window, under a virtual display of its own, with real
# pointer events: from the title through the stage select into stage 5 and its menu;
# another window takes the focus (the game suspends, and still shows its picture
# when uncovered) and gives it back (the game resumes); the menu closes. A second
# copy started on the same data folder says why in a message box and exits 4. Then
# the same on a 1024 x 768 screen, where the window opens at 416 x 729, and after a
# resize to 500 x 600. At each step the window shows the very picture the headless
# game draws at that point, fitted to the window.
#   window-play.sh PIPO PIPO_SCRIPT WINDOW_SHOT OUT_DIR
# (the headless runs with a script are pipo-script)
# Exits 77 (skipped) only where the virtual display is not installed.
set -uo pipefail
pipo="$1"; pipo_script="$2"; window_shot="$3"; out="$4"
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed (scripts/install-deps.sh): skipped"; exit 77; }
for tool in xdotool xwininfo xmessage; do
  command -v "$tool" >/dev/null 2>&1 || { echo "window-play: $tool is not installed (scripts/install-deps.sh)"; exit 1; }
done
rm -rf "$out"; mkdir -p "$out"
log="$out/window.log"
fail() { echo "window-play: $*"; [ -f "$log" ] && tail -15 "$log"; exit 1; }

# The returning player's save (the tutorial played), written the way
# the returning play-throughs write it; every run gets a copy.
printf 'until scene TitleScene 240\nprogress tutorial-done\n' > "$out/prelude.pipo"
"$pipo_script" --headless --data-dir "$out/save" --script "$out/prelude.pipo" > "$out/prelude.log" 2>&1 ||
  { tail -15 "$out/prelude.log"; fail "the returning player's save could not be written"; }
# Runs $out/NAME.pipo headless on a copy of that save, its log in $out/NAME.log.
headless() {
  cp -r "$out/save" "$out/$1-data"
  "$pipo_script" --headless --data-dir "$out/$1-data" --script "$out/$1.pipo" > "$out/$1.log" 2>&1 ||
    { tail -15 "$out/$1.log"; fail "$2"; }
}

# The headless run of the same taps: the pictures the window must show, and where
# each button lies.
cat > "$out/reference.pipo" <<EOF
until scene TitleScene 240
frames 24
dump startBtnNormal
tap startBtnNormal
until scene SelectScene 400
frames 72
shot $out/select.png
dump page1._stageMC5
tap page1._stageMC5
frames 24
shot $out/selected.png
tap page1._stageMC5
until scene GameScene 240
frames 240
shot $out/stage.png
dump headerPop.header._menuBtn
tap headerPop.header._menuBtn
until popup MenuPop 40
frames 48
shot $out/menu.png
dump _closeBtn
tap _closeBtn
frames 48
expect not popup MenuPop
shot $out/closed.png
EOF
headless reference "the headless run failed"
# A chosen stage's thumbnail takes turns between two pictures, and the one it shows
# when another stage is chosen stays: the stage 1 the window shows after the click
# depends on the moment of the click. The same click seven frames (one turn) later
# gives the other.
cat > "$out/reference-later.pipo" <<EOF
until scene TitleScene 240
frames 24
tap startBtnNormal
until scene SelectScene 400
frames 79
tap page1._stageMC5
frames 24
shot $out/selected-later.png
EOF
headless reference-later "the headless run of the later click failed"
cmp -s "$out/selected.png" "$out/selected-later.png" && fail "a click a thumbnail's turn later looks the same (headless)"
cmp -s "$out/stage.png" "$out/closed.png" || fail "the stage looks different after the menu closed (headless)"
# The centre of an object from its dump line: "name [...] (x, y, w x h)", in stage pixels.
centre() {
  sed -n "s/^$1 .*(\([-0-9.]*\), \([-0-9.]*\), \([0-9.]*\) x \([0-9.]*\))\$/\1 \2 \3 \4/p" "$out/reference.log" | head -1 |
    awk '{ printf "%f %f\n", $1 + $3 / 2, $2 + $4 / 2 }'
}
for name in startBtnNormal _stageMC5 _menuBtn _closeBtn; do
  [ -n "$(centre "$name")" ] || fail "the headless run did not tell where $name is"
done

xvfb=""; game=""; others=()
stop_display() {
  for pid in "${others[@]}" $game; do kill "$pid" 2>/dev/null; done
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  xvfb=""; game=""; others=()
}
trap stop_display EXIT
# A virtual display of its own, with a screen of the given size.
start_display() {
  rm -f "$out/display"
  exec 5> "$out/display"
  Xvfb -displayfd 5 -screen 0 "$1x24" -nolisten tcp > "$out/xvfb.log" 2>&1 &
  xvfb=$!
  exec 5>&-
  for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
  [ -s "$out/display" ] || fail "the virtual display did not start: $(cat "$out/xvfb.log")"
  export DISPLAY=":$(head -1 "$out/display")"
}
# The game in a window on a copy of the returning save; checks the window's size.
start_game() {
  rm -rf "$out/window-data"; cp -r "$out/save" "$out/window-data"
  log="$out/window-$1.log"
  SDL_VIDEODRIVER=x11 "$pipo" --data-dir "$out/window-data" > "$log" 2>&1 &
  game=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game" 2>/dev/null | head -1)
  [ -n "$window" ] || fail "no window opened"
  window_size_is "$1"
  xdotool windowfocus --sync "$window"
}
window_size_is() {
  local size
  size=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
  [ "$size" = "$1" ] || fail "the window is $size, not $1"
}
# Waits until the log has a line (fixed text), at most the given seconds.
logged() {
  for _ in $(seq $(( $2 * 10 ))); do
    grep -qF -- "$1" "$log" && return 0
    kill -0 "$game" 2>/dev/null || fail "the game ended"
    sleep 0.1
  done
  fail "the window did not log: $1"
}
# Waits until the window shows a picture of the headless run, or one of several
# (their names, then the seconds), at most the given seconds.
shows() {
  local seconds="${*: -1}" names=("${@:1:$#-1}") name status
  for _ in $(seq $(( seconds * 5 ))); do
    for name in "${names[@]}"; do
      "$window_shot" "$window" "$out/$name.png" "$out/seen-$name.png"; status=$?
      [ "$status" -eq 0 ] && return 0
      [ "$status" -eq 1 ] || fail "the window's picture cannot be read"
    done
    sleep 0.2
  done
  fail "the window does not show the picture ${names[*]/%/.png} of the headless run (it shows seen-${names[0]}.png)"
}
# A click at a stage point's place in the window, wherever the stage lies in it.
click() {
  local sx sy ww wh
  read -r sx sy < <(centre "$1")
  read -r ww wh < <(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
  read -r x y < <(awk -v sx="$sx" -v sy="$sy" -v ww="$ww" -v wh="$wh" 'BEGIN {
    s = ww / 640 < wh / 1120 ? ww / 640 : wh / 1120; w = int(640 * s); h = int(1120 * s)
    printf "%d %d\n", int((ww - w) / 2) + sx * w / 640, int((wh - h) / 2) + sy * h / 1120 }')
  xdotool mousemove --window "$window" "$x" "$y" click 1
}
# From the title through the stage select into stage 5 and its menu.
into_stage_menu() {
  logged "appStartCallback()" 60
  sleep 1                                    # past the buttons' guard
  click startBtnNormal
  logged "次のシーン: SelectScene" 20
  logged "showBanner()" 20                   # the stage select has started
  logged "endChecks() @ the page takes touches" 30  # its page has opened and takes touches
  shows select 30                            # and shows the new stages
  click _stageMC5                            # selects stage 5
  shows selected selected-later 20           # as a person waits to see it chosen
  click _stageMC5                            # and goes into it
  logged "次のシーン: GameScene" 20
  shows stage 60
  click _menuBtn
  shows menu 20
}
# The window closed as a person closes it: the game ends well.
close_game() {
  kill -TERM "$game"
  wait "$game"; local status=$?
  game=""
  [ "$status" -eq 0 ] || fail "the game exited with $status on the window's close"
}

# On a screen that fits the stage at its own size.
start_display 1280x1200
start_game 640x1120
into_stage_menu
# Another window takes the focus: the game suspends and still shows its picture,
# also after being covered and uncovered.
xmessage -geometry 200x200+0+0 "another window" > /dev/null 2>&1 &
others+=($!)
other=$(timeout 30 xdotool search --sync --onlyvisible --class Xmessage 2>/dev/null | head -1)
[ -n "$other" ] || fail "the second window did not open"
xdotool windowfocus --sync "$other"
logged "deactivateCallback()" 30
xdotool windowmove --sync "$other" 400 400
xdotool windowmove --sync "$other" 0 0
shows menu 30
# The focus comes back: the game goes on and the menu closes.
xdotool windowfocus --sync "$window"
logged "activateCallback()" 30
click _closeBtn
shows closed 20

# A second copy on the same folder, started as from a desktop: a message box says
# why before any window of its own opens, and the copy exits 4 once it is read.
SDL_VIDEODRIVER=x11 "$pipo" --data-dir "$out/window-data" > "$out/second.log" 2>&1 &
second=$!
others+=($second)
box=""
for _ in $(seq 300); do
  # The box has the game's name and, unlike the game's window, no class.
  box=$(xwininfo -root -children | awk '/"ピポロン": \(\)/ { print $1 }' | head -1)
  [ -n "$box" ] && break
  kill -0 "$second" 2>/dev/null || fail "the second copy ended without a message box: $(cat "$out/second.log")"
  sleep 0.1
done
[ -n "$box" ] || fail "the second copy showed no message box"
grep -qF "is in use by another copy of the game" "$out/second.log" || fail "the second copy did not say why"
sleep 0.5
kill -0 "$second" 2>/dev/null || fail "the second copy did not wait for its message to be read"
xdotool windowfocus --sync "$box" key Return
for _ in $(seq 50); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
wait "$second"; status=$?
[ "$status" -eq 4 ] || fail "the second copy exited with $status, not 4"
close_game
stop_display

# On a 1024 x 768 screen the window opens smaller than the stage, and is resized.
start_display 1024x768
start_game 416x729
into_stage_menu
xdotool windowsize --sync "$window" 500 600
window_size_is 500x600
shows menu 30
click _closeBtn
shows closed 20
close_game

echo "the window played as the headless run did, through a suspension, a second copy and a small window"
