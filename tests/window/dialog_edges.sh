# The error dialog at its edges, where it must not lose its decision nor act
# on keys that were meant for it.
#   keys: a key that the server delivered to a box belongs to that box, also
#     when the program reads it after the answer: it never reaches the
#     calculator. Held deterministically: the program is stopped while the
#     keys are typed, so that it reads them all at once.
#   destroyed: another client destroying the open box (as a desktop's "kill
#     window" tool does) takes nothing away: the box opens again at once with
#     the same caption, text, focused button and keyboard focus, and takes its
#     answer; no X error, nothing on standard error.
#   dialog_edges.sh keys|destroyed [openbox]   without a window manager, or under openbox
source "$(dirname "$0")/lib.sh"

what=${1:?keys or destroyed}
wm=${2:-}
setting=${wm:-no window manager}
start_xvfb
[[ $wm == openbox ]] && start_openbox

one_contour=(1000 Return 100 Return 400 Return)
five_contours=(1000 Return 1E30 Return -1 Return)

# focus_box: the open box (DIALOG_WIN) has the focus: a window manager gives
# it, without one the test does.
focus_box() {
  if [[ $wm == openbox ]]; then
    focused "$DIALOG_WIN" || fail "$setting: the box $DIALOG_WIN did not get the focus"
  else
    xdotool windowfocus --sync "$DIALOG_WIN" 2>>"$WORK/xdotool.log"
  fi
}

# typed_while_stopped KEY...: typed into the focused window with the program
# stopped; it goes on once the server has delivered them.
typed_while_stopped() {
  signal_program STOP
  type_keys "$@"
  "$XTOOL" windows >/dev/null
  signal_program CONT
}

# box_image NAME: the open box as $WORK/NAME.png.
box_image() {
  xwd -id "$DIALOG_WIN" -silent 2>/dev/null | convert xwd:- "$WORK/$1.png" 2>/dev/null
}

keys_case() {
  local where=$1 keys=$2 after
  local what="$setting: \"$keys\" typed into the $where with the box open and the program stopped"
  reach "error dialog" "${one_contour[@]}" || return
  if [[ $where == box ]]; then
    focus_box
  else
    xdotool windowfocus --sync "$MAIN_WIN" 2>>"$WORK/xdotool.log"
  fi
  read -ra after <<<"$keys"
  typed_while_stopped "${after[@]}"
  # Y answered; the line and the menu follow, and nothing else: a second later
  # the menu still waits, neither asking for a height (h) nor ended (q).
  if wait_screen one-contour-yes; then
    sleep 1
    if ! program_alive; then
      fail "$what: the program ended (exit: $(<"$RUN.exit"))"
    elif ! screen_is one-contour-yes; then
      fail "$what: a key after Y reached the menu (pixels that differ: $LAST_AE)"
    fi
  fi
  kill_program
}

case $what in
  keys)
    reference one-contour-yes "${one_contour[@]}" y || finish
    keys_case box "y h"
    keys_case box "y q"
    # Without a window manager the main window keeps the focus: its keys go to
    # the box too while it is open.
    [[ -z $wm ]] && keys_case "main window" "y h"

    # Five boxes in a row, one for each preset; five y typed at once into the
    # first answer it alone: four boxes follow, one y each, then the menu.
    reference five-yes "${five_contours[@]}" y y y y y || finish
    reach "error dialog" "${five_contours[@]}" || finish
    focus_box
    typed_while_stopped y y y y y
    boxes=1
    while next_box "$DIALOG_WIN" 3; do
      boxes=$((boxes + 1))
      ((boxes > 10)) && break
      focus_box
      type_keys y
    done
    ((boxes == 5)) || fail "$setting: five y typed into the first of five boxes: $boxes boxes opened, expected 5"
    wait_screen five-yes
    ;;

  destroyed)
    reference one-contour-yes "${one_contour[@]}" y || finish
    # The focus on No, to see it come back with the box.
    reach "error dialog" "${one_contour[@]}" || finish
    focus_box
    shows yes-focused "000000 000000 000000 AAAAAA 000000 AAAAAA"
    type_keys Tab
    shows before "000000 000000 000000 AAAAAA AAAAAA 000000"
    for round in 1 2 3; do
      old=$DIALOG_WIN
      if ((round == 2)); then
        # Destroyed while the program is stopped, a key for the box on its way.
        signal_program STOP
        xdotool windowclose "$old" 2>>"$WORK/xdotool.log"
        type_keys Tab Tab
        "$XTOOL" windows >/dev/null
        signal_program CONT
      else
        xdotool windowclose "$old" 2>>"$WORK/xdotool.log"
      fi
      if ! next_box "$old"; then
        fail "$setting: round $round: the box destroyed by another client did not come back (exit: $(cat "$RUN.exit" 2>/dev/null); standard error: $(<"$RUN.err"))"
        finish
      fi
      focused "$DIALOG_WIN" || fail "$setting: round $round: the box came back without the keyboard focus"
      # The same box: caption (found by it), text, frame and the focused button.
      ae=""
      for ((i = 0; i < 50; i++)); do
        box_image "again-$round"
        ae=$(compare -metric AE "$WORK/before.png" "$WORK/again-$round.png" null: 2>&1)
        [[ $ae == 0 ]] && break
        sleep 0.1
      done
      [[ $ae == 0 ]] || fail "$setting: round $round: the box came back other than it was ($ae pixels differ; $WORK/before.png, $WORK/again-$round.png)"
    done
    # Still owed its answer: Tab back to Yes, Enter; the program goes on.
    type_keys Tab Return
    wait_screen one-contour-yes
    program_alive || fail "$setting: the program ended after Yes"
    [[ -s $RUN.err ]] && fail "$setting: standard error: $(<"$RUN.err")"
    kill_program

    # The box that came back holds a close of the main window until its answer.
    reach "error dialog" "${one_contour[@]}" || finish
    old=$DIALOG_WIN
    xdotool windowclose "$old" 2>>"$WORK/xdotool.log"
    if next_box "$old"; then
      "$XTOOL" close "$MAIN_WIN"
      sleep 1
      program_alive || fail "$setting: the main window's close did not wait for the box that came back"
      focus_box
      type_keys y
      if wait_exit 10; then
        expect_clean_exit "$setting: Y after the main window's close, in the box that came back"
      else
        fail "$setting: Y after the main window's close: the program did not end"
      fi
    else
      fail "$setting: the box destroyed by another client did not come back"
    fi
    ;;
  *)
    echo "dialog_edges.sh: keys or destroyed, not $what"
    exit 2
    ;;
esac

finish
