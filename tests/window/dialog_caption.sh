# The error box's caption names the program's file as it was started, the
# name after the last / or \ of the command word, in the title bar's
# characters: _NET_WM_NAME in UTF-8, WM_NAME in Latin-1 (STRING) or compound
# text; a byte that is no UTF-8 and a control character shown replaced, not
# raw. A caption too long for the screen is cut with an ellipsis, and the box,
# its frame and its buttons stay on the screen.
#   dialog_caption.sh [openbox]   without a window manager, or under openbox
source "$(dirname "$0")/lib.sh"

wm=${1:-}
setting=${wm:-no window manager}
start_xvfb
[[ $wm == openbox ]] && start_openbox

names=$WORK/names
mkdir -p "$names"
long=$(printf 'd%.0s' {1..200})
ellipsis=$'\xe2\x80\xa6'
replaced=$'\xef\xbf\xbd'

# The box's caption, as a title bar reads it.
caption_of() {
  local id=$1 property=$2
  "$XTOOL" property "$id" "$property" | tr '\n' '|'
}

# file name | _NET_WM_NAME's name (a regular expression) | WM_NAME's type |
# WM_NAME's name ("*": not compared). The long name leaves as many of its
# characters as the room left on the screen holds, one less for the ellipsis.
cases=(
  'a\drovlan|drovlan|STRING|drovlan'
  $'dr\xc3\xb6vlan|dr\xc3\xb6vlan|STRING|dr\xf6vlan'
  $'x\x01\xffy|x'"$replaced$replaced"'y|COMPOUND_TEXT|*'
  "$long|d{80,100}$ellipsis|COMPOUND_TEXT|*"
)
for row in "${cases[@]}"; do
  IFS='|' read -r file utf8 type latin <<<"$row"
  what="$setting: the program started as $(printf '%q' "${file:0:40}")"
  ln -sf "$DROVLAN" "$names/$file"
  start_program "$names/$file" -geometry +0+0
  find_main_window || continue
  type_keys 1000 Return 100 Return 400 Return
  if ! wait_window "^Unhandled Error #6 - "; then
    fail "$what: no box"
    kill_program
    continue
  fi
  box=$WIN
  expected="^type UTF8_STRING\|Unhandled Error #6 - $utf8\|\$"
  got=$(caption_of "$box" _NET_WM_NAME)
  [[ $got =~ $expected ]] || fail "$what: _NET_WM_NAME is $(printf '%q' "$got"), expected $(printf '%q' "$expected")"
  got=$(caption_of "$box" WM_NAME)
  if [[ $latin == "*" ]]; then
    [[ $got == "type $type|"* ]] || fail "$what: WM_NAME is $(printf '%q' "$got"), expected $type"
  else
    expected="type $type|Unhandled Error #6 - $latin|"
    [[ $got == "$expected" ]] || fail "$what: WM_NAME is $(printf '%q' "$got"), expected $(printf '%q' "$expected")"
  fi
  [[ $got == *$'\x01'* || $got == *$'\xff'* ]] && fail "$what: WM_NAME holds the raw bytes of the name"
  # On the screen, frame and buttons included (without a window manager the
  # frame is the box's own).
  read -r x y width height <<<"$("$XTOOL" frame "$box")"
  ((x >= 0 && x + width <= 1024 && y >= 0 && y + height <= 768)) ||
    fail "$what: the box stands at $x,$y, ${width}x$height, beyond the 1024x768 screen"
  kill_program
done

finish
