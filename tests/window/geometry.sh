# -geometry places the 640x400 window, also by an offset from the right or
# the bottom of the 1024x768 screen, with or without a size of its own (the
# window keeps 640x400), and names the corner that the offsets count from as
# the window's gravity. Without a window manager the offsets place the window
# itself; under one they place its frame, title bar and border included.
#   geometry.sh [openbox]   without a window manager, or under openbox
source "$(dirname "$0")/lib.sh"

wm=${1:-}
start_xvfb
[[ $wm == openbox ]] && start_openbox

# WM_NORMAL_HINTS: its flags (the first item) and win_gravity (the 18th).
USPosition=0x1 PWinGravity=0x200
declare -A gravities=([NorthWest]=1 [NorthEast]=3 [SouthWest]=7 [SouthEast]=9)

# -geometry | where the window stands without a window manager | gravity
cases=(
  "+0+0|0,0|NorthWest"
  "+100+50|100,50|NorthWest"
  "-10+10|374,10|NorthEast"
  "+5-20|5,348|SouthWest"
  "-0-0|384,368|SouthEast"
  "640x400-10-10|374,358|SouthEast"
  "800x600-0+0|384,0|NorthEast"
)

# frame_at X,Y GRAVITY: the window manager's frame stands where the window
# would without one, moved left by the frame's extra width for an offset from
# the right, up by its extra height for one from the bottom.
frame_at() {
  local x=${1%,*} y=${1#*,} gravity=$2 extents left right top bottom expected seen
  extents=$("$XTOOL" property "$MAIN_WIN" _NET_FRAME_EXTENTS | paste -sd ' ')
  read -r left right top bottom <<<"$extents"
  [[ $gravity == *East ]] && x=$((x - left - right))
  [[ $gravity == South* ]] && y=$((y - top - bottom))
  expected="$x $y $((640 + left + right)) $((400 + top + bottom))"
  # The manager may settle the frame after showing it.
  local deadline=$(($(now_us) + 5000000))
  until seen=$("$XTOOL" frame "$MAIN_WIN") && [[ $seen == "$expected" ]]; do
    if (($(now_us) > deadline)); then
      fail "-geometry $geometry under $wm: the frame (x y width height) is \"$seen\",
  expected \"$expected\" from the frame extents $extents"
      return 1
    fi
    sleep 0.05
  done
}

for row in "${cases[@]}"; do
  IFS='|' read -r geometry expected gravity <<<"$row"
  start_program "$DROVLAN" -geometry "$geometry"
  if find_main_window; then
    mapfile -t hints < <("$XTOOL" property "$MAIN_WIN" WM_NORMAL_HINTS)
    flags=$((${hints[0]:-0} & (USPosition | PWinGravity))) win_gravity=$((${hints[17]:-0}))
    ((flags == (USPosition | PWinGravity) && win_gravity == gravities[$gravity])) ||
      fail "-geometry $geometry: WM_NORMAL_HINTS flags ${hints[0]:-none}, gravity $win_gravity;
  expected a user's position and $gravity (${gravities[$gravity]})"
    if [[ $wm == openbox ]]; then
      frame_at "$expected" "$gravity"
    else
      eval "$(xdotool getwindowgeometry --shell "$MAIN_WIN")"
      [[ "$X,$Y ${WIDTH}x$HEIGHT" == "$expected 640x400" ]] ||
        fail "-geometry $geometry: the window stands at $X,$Y, ${WIDTH}x$HEIGHT; expected $expected, 640x400"
    fi
  fi
  signal_program TERM
  wait_exit 10 || fail "-geometry $geometry: SIGTERM did not end the program"
done

finish
