#!/usr/bin/env bash
# End-to-end runs of the terminal reader in a private tmux server: one case
# per run, named by the second argument. Waits poll the pane, never sleep blind.
set -euo pipefail

build=$1
case_name=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/docreader-e2e.XXXXXX)
socket="docreader-e2e-$$"
export TMUX_TMPDIR="$work"  # the server's socket goes with the work folder

T() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
cleanup() {
  T kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($case_name): $*" >&2
  echo "--- screen:" >&2
  T capture-pane -p -t e2e >&2 || true
  exit 1
}

screen() { T capture-pane -p -t e2e; }
row() { screen | sed -n "${1}p"; }

# Polls every 20 ms for up to about 20 s: a loaded machine may take seconds,
# a passing run never waits the limit out.
polls=1000

# Waits until the pane shows text matching the pattern (grep -E), or fails.
wait_for() {
  local pattern=$1 what=${2:-$1}
  for _ in $(seq 1 $polls); do
    screen | grep -qE -- "$pattern" && return 0
    sleep 0.02
  done
  fail "timed out waiting for $what"
}

wait_gone() {
  local pattern=$1
  for _ in $(seq 1 $polls); do
    screen | grep -qE -- "$pattern" || return 0
    sleep 0.02
  done
  fail "timed out waiting for \"$pattern\" to go"
}

# A shell in an 80 x rows window under TERM=xterm-256color, with a marker
# line on its screen to find again when the reader has gone.
start_shell() {
  local rows=${1:-25} term=${2:-xterm-256color} lang=${3:-C.UTF-8}
  printf 'set -g status off\nset -g default-terminal %s\nset -g escape-time 0\n' "$term" >"$work/tmux.conf"
  T new-session -d -s e2e -x 80 -y "$rows" \
    "env -i PATH='$PATH' HOME='$work' TERM='$term' LANG='$lang' PS1='$ ' sh"
  T send-keys -t e2e "cd '$work' && { clear 2>/dev/null || echo; } && echo SHELL-MARKER-1" Enter
  wait_for '^SHELL-MARKER-1' "the shell"
}

run() { T send-keys -t e2e "$*" Enter; }

# The terminal as the shell had it: main screen, cursor shown, cursor keys in
# their normal mode.
modes_restored() {
  local modes
  modes=$(T display -p -t e2e '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}')
  [ "$modes" = "0 1 0" ] || fail "terminal modes after $1 (alternate screen, cursor, cursor keys): $modes"
}
keys() { T send-keys -t e2e "$@"; }

guide="$build/docreader-guide"
title=$(head -n 1 "$source_dir/docs/guide.txt" | cut -c2-)

# The row-25 text while keys are awaited ends with the line on row 24.
status_line_is() { row 25 | grep -qE -- "Esc: quit +$1 *\$"; }
wait_line() {
  for _ in $(seq 1 $polls); do
    status_line_is "$1" && return 0
    sleep 0.02
  done
  fail "the status row never showed line $1"
}

# The print dialog up to the job: the whole guide to the printer, no pause,
# no printer codes.
print_whole() {
  keys p
  wait_for 'Send to <P>rinter or <F>ile' "the destination question"
  keys p
  wait_for '<S>creen only or <W>hole' "the range question"
  keys w
}
answer_printer_questions() {
  wait_for 'Printing page length:' "the page-length field"
  keys Enter
  wait_for 'Pause after each page' "the pause question"
  keys n
  wait_for 'Send standard Epson printer codes' "the codes question"
  keys n
}

# The export dialog up to the file name, which is typed and entered.
export_whole_to() {
  keys p
  wait_for 'Send to <P>rinter or <F>ile' "the destination question"
  keys f
  wait_for '<S>creen only or <W>hole' "the range question"
  keys w
  wait_for 'Send special style characters to file' "the style question"
  keys n
  wait_for '^Send to file: ' "the file-name field"
  keys -l "$1"
  keys Enter
}

# A printer command that reads nothing for a while, then keeps what it gets.
slow_printer() {
  printf '#!/bin/sh\necho $$ > "%s/command-pid"\nsleep %s\ncat > "%s/got"\n' "$work" "$1" "$work" >"$work/slow"
  chmod +x "$work/slow"
}
gone() { ! kill -0 "$1" 2>/dev/null; }
wait_until() {
  local what=$1
  shift
  for _ in $(seq 1 $polls); do
    "$@" && return 0
    sleep 0.02
  done
  fail "timed out waiting for $what"
}

case "$case_name" in
browse)
  start_shell
  run "$guide"
  wait_for 'Esc: quit' "the status row"
  [ "$(row 1 | sed 's/ *$//')" = "$(printf '%s' "$title" | sed 's/ *$//')" ] || fail "title row: $(row 1)"
  row 25 | grep -qE '^ More\.\. <P>rint, <F>ind, <R>epeat, F1: Help, ↑/↓,PgUp/Dn,Hm/End, Esc: quit   23 ?$' ||
    fail "status row: $(row 25)"
  old24=$(row 24)
  keys NPage
  wait_line 45
  [ "$(row 2)" = "$old24" ] || fail "after PgDn the old bottom line is not on top"
  keys Down
  wait_line 46
  keys Up
  wait_line 45
  keys Home
  wait_line 23
  keys End
  wait_for ' End   ' "the end of the document"
  keys Home
  wait_line 23
  page=$(screen)
  keys F1
  wait_for '- Help -' "the help box"
  wait_for 'Press any key to exit help'
  keys Escape
  wait_gone '- Help -'
  [ "$(screen)" = "$page" ] || fail "the page after help differs from the page before it"
  keys Escape
  wait_for '^SHELL-MARKER-1' "the shell's screen after Esc"
  modes_restored Esc
  run "echo SHELL-MARKER-2"
  wait_for '^SHELL-MARKER-2' "the shell taking commands again"
  ;;
find)
  start_shell
  # A word whose first appearance is well below the first page.
  word=$(tr -cs 'A-Za-z' '\n' <"$source_dir/docs/guide.txt" | awk 'length($0) >= 7 { w = tolower($0); if (!(w in seen)) { seen[w] = NR; print NR, w } }' |
    awk -v words="$(tr -cs 'A-Za-z' '\n' <"$source_dir/docs/guide.txt" | wc -l)" '$1 > words / 2 { print $2; exit }')
  [ -n "$word" ] || fail "no word to look for in the guide"
  run "$guide"
  wait_for 'Esc: quit +23' "the first page"
  [ "$(T display -p -t e2e '#{cursor_flag}')" = 0 ] || fail "the cursor shows while browsing"
  keys f
  wait_for '^Find: ' "the find prompt"
  keys "$word"
  # The field's cursor stands after the typed word (columns counted from 0 here).
  want="1 $((6 + ${#word})) 24"
  for _ in $(seq 1 $polls); do
    [ "$(T display -p -t e2e '#{cursor_flag} #{cursor_x} #{cursor_y}')" = "$want" ] && break
    sleep 0.02
  done
  [ "$(T display -p -t e2e '#{cursor_flag} #{cursor_x} #{cursor_y}')" = "$want" ] ||
    fail "cursor in the find field: $(T display -p -t e2e '#{cursor_flag} #{cursor_x} #{cursor_y}'), expected $want"
  keys Enter
  wait_gone '^Find: '
  wait_for 'Esc: quit' "the status row after the find"
  line=$(row 25 | awk '{ print $NF }')
  [ "$line" -gt 23 ] 2>/dev/null || fail "the find did not move the page (line $line)"
  screen | sed -n '2,24p' | grep -qi -- "$word" || fail "\"$word\" is not on the page after finding it"
  [ "$(T display -p -t e2e '#{cursor_flag}')" = 0 ] || fail "the cursor still shows after the find"
  keys Escape
  wait_for '^SHELL-MARKER-1'
  ;;
colours)
  start_shell
  run "$guide"
  wait_for 'Esc: quit' "the status row"
  colours=$(T capture-pane -p -e -t e2e)
  # status 90h: black on light blue; document text 1Fh: bright white on blue.
  sed -n 1p <<<"$colours" | grep -qF $'\e[30m\e[104m' || fail "title row colours: $(sed -n 1p <<<"$colours" | cat -v)"
  sed -n 25p <<<"$colours" | grep -qF $'\e[30m\e[104m' || fail "status row colours"
  sed -n 2p <<<"$colours" | grep -qF $'\e[97m\e[44m' || fail "document row colours: $(sed -n 2p <<<"$colours" | cat -v)"
  keys F1
  wait_for '- Help -'
  # The help box is white on blue with a black on light grey shadow.
  sed -n 23p <<<"$(T capture-pane -p -e -t e2e)" | grep -qF $'\e[30m\e[47m▓' || fail "help shadow colours"
  keys q
  wait_gone '- Help -'
  keys Escape
  wait_for '^SHELL-MARKER-1'
  # The notes are built with status 9Fh: bright white on light blue.
  run "clear; $build/docreader-notes"
  wait_for 'Esc: quit' "the notes' status row"
  T capture-pane -p -e -t e2e | sed -n 1p | grep -qF $'\e[97m\e[104m' || fail "the notes' title row colours"
  keys Escape
  wait_gone 'Esc: quit'
  ;;
eight-colours)
  # TERM=screen has 8 colours: bright text is bold, a bright background its
  # base colour (status 90h: black on blue).
  start_shell 25 screen
  run "$guide"
  wait_for 'Esc: quit' "the status row"
  shown=$(T capture-pane -p -e -t e2e)
  sed -n 25p <<<"$shown" | grep -qF $'\e[30m\e[44m' || fail "status row colours: $(sed -n 25p <<<"$shown" | cat -v)"
  sed -n 2p <<<"$shown" | grep -qF $'\e[1m\e[37m' || fail "document row colours: $(sed -n 2p <<<"$shown" | cat -v)"
  grep -qE $'\e\\[(9[0-7]|10[0-7])m' <<<"$shown" && fail "bright colours on an 8-colour terminal"
  keys Escape
  wait_for '^SHELL-MARKER-1'
  ;;
plain-locale)
  # Without UTF-8 the glyphs have ASCII stand-ins, lines the terminal's own
  # line-drawing set.
  start_shell 25 xterm-256color C
  run "$guide"
  wait_for 'Esc: quit' "the status row"
  row 25 | grep -qF ' ^/v,PgUp/Dn,Hm/End, Esc: quit ' || fail "arrows on the status row: $(row 25)"
  T capture-pane -p -e -t e2e | sed -n 1p | grep -qF $'\x0eq' || fail "the title's line is not in the line-drawing set"
  screen | LC_ALL=C grep -q $'[\x80-\xff]' && fail "bytes beyond ASCII on the screen"
  keys Escape
  wait_for '^SHELL-MARKER-1'
  ;;
monochrome)
  # NO_COLOR: the monochrome display, whose status rows are reverse video
  # and which sends no colour at all.
  start_shell
  run "NO_COLOR=1 $guide"
  wait_for 'Esc: quit' "the status row"
  shown=$(T capture-pane -p -e -t e2e)
  sed -n 1p <<<"$shown" | grep -qF $'\e[7m' || fail "title row is not reverse: $(sed -n 1p <<<"$shown" | cat -v)"
  grep -qE $'\e\\[[0-9;]*(3[0-7]|4[0-7]|9[0-7]|10[0-7])m' <<<"$shown" && fail "colours on a monochrome display"
  keys Escape
  wait_for '^SHELL-MARKER-1'
  ;;
small)
  start_shell 24
  run "$guide"
  wait_for 'needs a terminal of 80x25; this one is 80x24' "the size message"
  msg_row=$(screen | grep -n 'needs a terminal' | cut -d: -f1)
  [ "$msg_row" -ge 11 ] && [ "$msg_row" -le 13 ] || fail "the size message is not centred (row $msg_row)"
  T resize-window -t e2e -x 80 -y 25
  wait_for 'Esc: quit +23' "the reader once the window is large enough"
  T resize-window -t e2e -x 80 -y 24
  wait_for 'this one is 80x24'
  keys Escape
  wait_for '^SHELL-MARKER-1' "the shell after Esc in a small window"
  ;;
resize-in-message)
  # Shrunk and grown back while the two-second message holds the reader: the
  # terminal moved its rows meanwhile, so the page is drawn again in full.
  start_shell
  run "$guide"
  wait_line 23
  keys f
  wait_for '^Find:' "the find field"
  keys -l zzzq
  keys Enter
  wait_for 'NOT FOUND' "the message"
  T resize-window -t e2e -x 60 -y 20
  T resize-window -t e2e -x 80 -y 25
  wait_gone 'NOT FOUND'
  wait_line 23
  keys Down
  wait_line 24
  row 1 | grep -qF "$title" || fail "row 1 is not the title after the resize: $(row 1)"
  row 2 | grep -qF 'a reader for one document' || fail "row 2 is not line 2 after Down: $(row 2)"
  row 23 | grep -qF 'Start the reader with a number' || fail "row 23 is not line 23: $(row 23)"
  keys Escape
  wait_for '^SHELL-MARKER-1'
  ;;
sigterm | sighup)
  # The signal while the terminal stays: the shell's screen and modes come back.
  signal=${case_name#sig}
  start_shell
  # The marker the shell prints is not the one typed, which a wrap may put at a line start.
  run "stty -g > before; sh -c 'echo \$\$ > pid; exec $guide'; stty -g > after; echo READER-GONE-\$((6 * 7))"
  wait_for 'Esc: quit' "the status row"
  kill -"${signal^^}" "$(cat "$work/pid")"
  wait_for '^READER-GONE-42' "the shell after SIG${signal^^}"
  screen | grep -q '^SHELL-MARKER-1' || fail "the shell's screen did not come back"
  cmp -s "$work/before" "$work/after" || fail "stty settings changed: $(cat "$work/before") -> $(cat "$work/after")"
  modes_restored "SIG${signal^^}"
  ;;
hangup)
  # The terminal goes away under the reader: it must end, not spin.
  start_shell
  run "sh -c 'echo \$\$ > pid; exec $guide'"
  wait_for 'Esc: quit' "the status row"
  pid=$(cat "$work/pid")
  T kill-pane -t e2e
  for _ in $(seq 1 $polls); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.02
  done
  kill -0 "$pid" 2>/dev/null && fail "the reader still runs after its terminal closed"
  ;;
message)
  # A bad link rings the bell and shows its message for two seconds; a key
  # typed meanwhile waits for the reader and is handled afterwards.
  start_shell
  { printf 'fA bad link\nline 1 leads nowhere: 1{x0F}999\n'; seq -f 'line %g' 2 30; } >"$work/bad-link.txt"
  "$build/docpack" patch "$build/docreader" "$work/bad-link.txt" -o "$work/bad-link" >/dev/null ||
    fail "docpack refused the document"
  run "./bad-link"
  wait_line 23
  [ "$(T display -p -t e2e '#{window_bell_flag}')" = 0 ] || fail "the bell rang before the bad link"
  keys 1
  wait_for '^Invalid line number ' "the message"
  [ "$(T display -p -t e2e '#{window_bell_flag}')" = 1 ] || fail "no bell with the message"
  keys Down
  wait_line 24
  keys Escape
  wait_for '^SHELL-MARKER-1'
  ;;
ctrl-c)
  start_shell
  run "$guide; echo EXIT=\$?"
  wait_for 'Esc: quit' "the status row"
  keys C-c
  wait_for '^EXIT=0' "the exit sequence after Ctrl-C"
  screen | grep -q '^SHELL-MARKER-1' || fail "the shell's screen did not come back"
  modes_restored Ctrl-C
  ;;
bad-colour)
  start_shell
  run "$guide 19; echo EXIT=\$?"
  wait_for '^EXIT=0'
  screen | grep -q '^Valid colours 0\.\.18$' || fail "the message did not stay readable"
  screen | grep -B1 '^Valid colours' | head -n 1 | grep -q '^$' || fail "no line end before the message"
  modes_restored "the bad colour"
  ;;
unknown-keys)
  # Sequences no key maps to are dropped whole: no section jump, no print
  # dialog, no digits in the find field.
  start_shell
  run "$guide"
  wait_line 23
  keys -l $'\e[29~'
  keys -l $'\e[5P'
  keys -l $'\e[<0;10;5M'
  keys Down
  wait_line 24
  keys f
  wait_for '^Find: ' "the find prompt"
  keys -l ab
  keys -l $'\e[97;5u'
  keys -l $'\e[<0;10;5M\e[<0;10;5m'
  keys -l $'\e]11;rgb:0000/0000/0000\e\\'
  keys -l c
  wait_for '^Find: abc ' "the typed letters alone in the field"
  keys Escape
  wait_line 24
  keys Escape
  wait_for '^SHELL-MARKER-1'
  ;;
suspend)
  # Ctrl-Z gives the shell the terminal as it had it; fg brings back the
  # screen as it was, with the key typed before the Ctrl-Z and no other.
  start_shell
  run "$guide"
  wait_line 23
  keys Down
  wait_line 24
  page=$(screen)
  keys C-z
  wait_for 'Stopped' "the shell after Ctrl-Z"
  screen | grep -q '^SHELL-MARKER-1' || fail "the shell's screen did not come back"
  modes_restored Ctrl-Z
  run "echo SHELL-MARKER-2"
  wait_for '^SHELL-MARKER-2' "the shell taking commands"
  run fg
  wait_line 24
  [ "$(screen)" = "$page" ] || fail "the page after fg differs from the page before Ctrl-Z"
  keys Down C-z
  wait_for 'Stopped' "the shell after the second Ctrl-Z"
  run fg
  wait_line 25
  keys Down
  wait_line 26
  keys Escape
  wait_for '^SHELL-MARKER-2' "the shell after Esc"
  modes_restored Esc
  ;;
plain-terminal-*)
  # No alternate screen and no colours: the exit blanks the screen with the
  # cursor at the top left; vt100 gets the monochrome display, whose find
  # highlight is reverse video.
  term=${case_name#plain-terminal-}
  start_shell 25 "$term"
  run "$guide; echo EXIT=\$?"
  wait_line 23
  [ "$(T display -p -t e2e '#{alternate_on}')" = 0 ] || fail "$term has no alternate screen, yet one is on"
  if [ "$term" = vt100 ]; then
    shown=$(T capture-pane -p -e -t e2e)
    grep -qE $'\e\\[[0-9;]*(3[0-7]|4[0-7])m' <<<"$shown" && fail "colours on a terminal without them"
    sed -n 1p <<<"$shown" | grep -qF $'\e[7m' || fail "title row is not reverse: $(sed -n 1p <<<"$shown" | cat -v)"
    keys f
    wait_for '^Find: '
    keys -l reader
    keys Enter
    wait_gone '^Find: '
    T capture-pane -p -e -t e2e | sed -n '2,24p' | grep -qiE $'\e\\[([0-9;]*;)?7m(\e\\[[0-9;]*m)*reader' ||
      fail "the found word is not shown in reverse video"
  fi
  keys Escape
  wait_for '^EXIT=0' "the shell after Esc"
  [ "$(row 1)" = "EXIT=0" ] || fail "the exit left more than a blank screen: row 1 is \"$(row 1)\""
  [ -z "$(screen | sed -n '3,25p' | tr -d ' ')" ] || fail "the exit left the page on the screen"
  modes_restored Esc
  ;;
no-cursor-addressing)
  start_shell 25 dumb
  run "$guide; echo EXIT=\$?"
  wait_for '^EXIT=' "the reader's end"
  screen | grep -qx 'docreader needs a terminal that can move its cursor (check TERM)' || fail "no reason given"
  screen | grep -qx 'EXIT=2' || fail "exit status: $(screen | grep '^EXIT=')"
  ;;
size-request)
  # The reader asks a small terminal for 80x25 and, at the end, for the size
  # it had; the bad-colour exit asks nothing.
  start_shell 24
  T pipe-pane -t e2e -o "cat >> '$work/bytes'"
  run "$guide 19; echo EXIT=\$?"
  wait_for '^EXIT=0'
  grep -qF $'\e[8;' "$work/bytes" && fail "the bad-colour exit asked for a size"
  run "clear; $guide"
  wait_for 'needs a terminal of 80x25'
  keys Escape
  wait_for '^SHELL-MARKER|^\$' "the shell after Esc"
  for _ in $(seq 1 $polls); do
    grep -qF $'\e[8;24;80t' "$work/bytes" && break
    sleep 0.02
  done
  asked=$(grep -aoE $'\e\\[8;[0-9]+;[0-9]+t' "$work/bytes" | tr -d '\033' | tr '\n' ' ')
  [ "$asked" = "[8;25;80t [8;24;80t " ] || fail "size requests: $asked"
  ;;
keys-*)
  term=${case_name#keys-}
  start_shell 25 "$term"
  run "$build/tests/term/key_echo '$work/keys'"
  wait_for '^ready' "the key reader"
  keys Down Up NPage PPage Home End C-PgUp C-PgDn F1 S-F3 S-F5 S-F6 S-F7 M-F1 M-F2 M-F8 M-F9 M-F10 C-F10
  keys M-1 M-9 M-0 M-d Space f R 7 IC DC Left Right BSpace Enter C-c
  keys Escape
  # A lone Esc is told apart from Alt by the time that follows it: q goes
  # only once the Esc has arrived on its own.
  for _ in $(seq 1 $polls); do
    [ "$(tail -n 1 "$work/keys")" = 27 ] && break
    sleep 0.02
  done
  keys q
  wait_for '^SHELL-MARKER-1' "the key reader ending"
  expected="0:80 0:72 0:81 0:73 0:71 0:79 0:132 0:118 0:59 0:86 0:88 0:89 0:90 0:104 0:105 0:111 0:112 0:113 0:103"
  expected="$expected 0:120 0:128 0:129 0:32 32 102 82 55 0:82 0:83 0:75 0:77 8 13 break 27"
  got=$(tr '\n' ' ' <"$work/keys" | sed 's/ $//')
  [ "$got" = "$expected" ] || fail "keys under $term: got \"$got\", expected \"$expected\""
  ;;
printer-stuck)
  # Esc at PRINTING cancels at once while the command reads nothing: the
  # rest of the job is not sent, the command gets end of input, and no key
  # reaches the viewer afterwards.
  start_shell
  slow_printer 5
  run "DOCREADER_PRINTER='|$work/slow' $guide"
  wait_line 23
  print_whole
  answer_printer_questions
  wait_for 'PRINTING \(press Esc to cancel\)' "the printing banner"
  keys Escape
  wait_line 23
  [ -e "$work/got" ] && fail "the cancel waited for the printer command"
  keys Down
  wait_line 24
  wait_until "the command to get the end of its input" test -e "$work/got"
  wait_until "the command to end" gone "$(cat "$work/command-pid")"
  size=$(wc -c <"$work/got")
  [ "$size" -gt 0 ] && [ "$size" -lt 9000 ] || fail "the command got $size bytes of a job of over 10,000"
  keys Escape
  wait_for '^SHELL-MARKER-1'
  ;;
printer-quits)
  # A command that exits at once: the job goes on as with any printer write
  # error, and the reader lives on (no death by SIGPIPE).
  start_shell
  run "DOCREADER_PRINTER='|true' $guide"
  wait_line 23
  print_whole
  answer_printer_questions
  wait_line 23
  keys Down
  wait_line 24
  keys Escape
  wait_for '^SHELL-MARKER-1'
  ;;
printer-unreachable)
  # A command that does not exist, a named pipe nobody reads, a folder: not
  # ready, and nothing is sent.
  start_shell
  mkfifo "$work/lp-pipe"
  mkdir "$work/lp-folder"
  for target in '|no-such-printer-command -o raw' "$work/lp-pipe" "$work/lp-folder"; do
    run "clear; DOCREADER_PRINTER='$target' $guide"
    wait_line 23
    print_whole
    wait_for 'PRINTER NOT READY' "the not-ready message for $target"
    wait_line 23
    keys Escape
    wait_gone 'Esc: quit'
  done
  ;;
export-faults)
  # Names that cannot become a file (a terminal is none either): "File not
  # found" at once, nothing written.
  start_shell
  mkdir "$work/read-only" "$work/a-folder"
  chmod 555 "$work/read-only"
  mkfifo "$work/a-pipe"
  chmod 755 "$work"
  reader=$guide
  # Permissions do not hold for root: the reader runs as nobody then, from
  # a copy in the work folder, which nobody can reach wherever the build is.
  if [ "$(id -u)" = 0 ]; then
    cp "$guide" "$work/reader"
    reader="setpriv --reuid=65534 --regid=65534 --clear-groups $work/reader"
  fi
  run "$reader"
  wait_line 23
  for name in read-only/OUTFILE no-folder/OUTFILE a-folder a-pipe /dev/tty; do
    export_whole_to "$name"
    if [ "$name" = a-pipe ]; then
      wait_for 'File already exists\.  Overwrite' "the overwrite question for the pipe"
      keys y
    fi
    wait_for '^File not found ' "the message for $name"
    wait_line 23
  done
  [ -z "$(ls -A "$work/read-only")" ] || fail "a file was written into the read-only folder"
  [ -e "$work/no-folder" ] && fail "the missing folder was made"
  [ -z "$(ls -A "$work/a-folder")" ] || fail "something was written into the folder"
  keys Escape
  wait_for '^SHELL-MARKER-1'
  ;;
print-hangup)
  # The terminal goes away while a job waits on its printer: the reader ends
  # and so does the command.
  start_shell
  slow_printer 30
  run "sh -c 'echo \$\$ > pid; DOCREADER_PRINTER=\"|$work/slow\" exec $guide'"
  wait_line 23
  print_whole
  answer_printer_questions
  wait_for 'PRINTING \(press Esc to cancel\)' "the printing banner"
  wait_until "the printer command to start" test -s "$work/command-pid"
  T kill-pane -t e2e
  wait_until "the reader to end" gone "$(cat "$work/pid")"
  wait_until "the printer command to end" gone "$(cat "$work/command-pid")"
  ;;
print-signal-* | message-signal-*)
  # SIGTERM or SIGHUP during a print job or during a two-second message: the
  # terminal comes back as it was and the printer command is ended.
  signal=${case_name##*-}
  start_shell
  slow_printer 30
  target="|$work/slow"
  [ "${case_name%%-*}" = message ] && target='|no-such-printer-command'
  run "stty -g > before; sh -c 'echo \$\$ > pid; DOCREADER_PRINTER=\"$target\" exec $guide'; stty -g > after; echo READER-GONE-\$((6 * 7))"
  wait_line 23
  print_whole
  if [ "${case_name%%-*}" = message ]; then
    wait_for 'PRINTER NOT READY' "the not-ready message"
  else
    answer_printer_questions
    wait_for 'PRINTING \(press Esc to cancel\)' "the printing banner"
    wait_until "the printer command to start" test -s "$work/command-pid"
  fi
  kill -"${signal^^}" "$(cat "$work/pid")"
  wait_for '^READER-GONE-42' "the shell after SIG${signal^^}"
  screen | grep -q '^SHELL-MARKER-1' || fail "the shell's screen did not come back"
  cmp -s "$work/before" "$work/after" || fail "stty settings changed: $(cat "$work/before") -> $(cat "$work/after")"
  modes_restored "SIG${signal^^}"
  if [ -e "$work/command-pid" ]; then
    wait_until "the printer command to end" gone "$(cat "$work/command-pid")"
  fi
  ;;
*)
  echo "unknown case $case_name" >&2
  exit 2
  ;;
esac
echo "PASS ($case_name)"
