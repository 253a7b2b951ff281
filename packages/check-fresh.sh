#!/usr/bin/env bash
# make check-fresh: what a new user of the README does, on a new machine. A
# minimal Debian 12 root (debootstrap --variant=minbase) given only git, make
# and g++ gets a clone of this tree (its HEAD); there `make run`, in an 80x25
# pseudo-terminal, must set itself up and show the guide, and end on Esc; then
# `make test` must set itself up and pass. As root: the root is entered with
# chroot.
#
# The root is kept between runs, outside the tree, under a name made from the
# package lists and setup.sh: a change to what is installed, or how, starts
# from a new root, which proves the lists whole again; an unchanged one reuses
# what the last run installed, for a week. Roots of older lists are removed.
#   DOCREADER_FRESH_CACHE   where roots are kept (/var/cache/docreader-fresh)
#   DOCREADER_FRESH_MIRROR  the Debian mirror (http://deb.debian.org/debian)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
cache=${DOCREADER_FRESH_CACHE:-/var/cache/docreader-fresh}
mirror=${DOCREADER_FRESH_MIRROR:-http://deb.debian.org/debian}
suite=bookworm
say() { echo "check-fresh: $*"; }
refuse() { echo "check-fresh: $*" >&2; exit 2; }

case ${1:-} in
  '') ;;
  -h | --help) sed -n '2,/^set -euo/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//'; exit 0 ;;
  *) refuse "takes no arguments (--help tells more)" ;;
esac
(($(id -u) == 0)) || refuse "needs root: it builds a root with debootstrap and enters it with chroot"
for tool in debootstrap:debootstrap tmux:tmux git:git flock:util-linux; do
  command -v "${tool%%:*}" >/dev/null || refuse "${tool%%:*} is not installed (Debian package ${tool#*:})"
done
git -C "$src" rev-parse --verify -q HEAD >/dev/null || refuse "$src is not a git checkout with a commit to clone"
[[ -z $(git -C "$src" status --porcelain --untracked-files=no) ]] ||
  say "the clone takes HEAD; changes not committed are not in it"

key=$(cat "$src/packages/run.txt" "$src/packages/test.txt" "$src/packages/setup.sh" | sha256sum | cut -c1-16)
root=$cache/$suite-$key
mkdir -p "$cache"
exec 9>"$root.lock"
flock -n 9 || { say "another check-fresh has $root; waiting for it"; flock 9; }
log=$root.log
: >"$log"

mounted=()
session=docreader-fresh-$$
T() { tmux -L "$session" -f "$root.tmux.conf" "$@"; }
# Every way out ends what ran inside the root and unmounts what was mounted,
# innermost first, so the host is left as it was.
cleanup() {
  local status=$? pid i
  T kill-server 2>/dev/null || true
  for signal in TERM KILL; do
    for pid in /proc/[0-9]*; do
      [[ $(readlink "$pid/root" 2>/dev/null) == "$root" ]] && kill -s "$signal" "${pid#/proc/}" 2>/dev/null
    done
    [[ $signal == TERM ]] && sleep 1
  done
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || status=1
  done
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# Only a folder with nothing mounted under it may be removed.
remove_root() {
  if grep -qF " $1/" /proc/mounts || grep -qF " $1 " /proc/mounts; then
    say "not removing $1: something is mounted under it"
    return 1
  fi
  rm -rf "$1"
}

# Long steps run in the background and are waited for, so that a signal
# reaches the traps at once rather than when the step ends.
in_background() {
  "$@" &
  wait $!
}

started=$SECONDS
# A root is also built again after a week, so that what Debian has since
# changed in the packages reaches it.
if [[ -n $(find "$root/.docreader-fresh" -mtime +7 2>/dev/null) ]]; then
  say "the root is over a week old: building it again"
  remove_root "$root"
fi
if [[ ! -f $root/.docreader-fresh ]]; then
  say "building a new $suite root in $root"
  remove_root "$root.new"
  in_background debootstrap --variant=minbase --include=git,make,g++ "$suite" "$root.new" "$mirror" >>"$log" 2>&1 ||
    { tail -20 "$log"; refuse "debootstrap failed (log: $log)"; }
  # Packages installed in the root never start services on this machine.
  printf '#!/bin/sh\n# No service starts inside the fresh-machine root.\nexit 101\n' >"$root.new/usr/sbin/policy-rc.d"
  chmod 755 "$root.new/usr/sbin/policy-rc.d"
  printf 'deb %s %s main\ndeb %s %s-updates main\ndeb %s-security %s-security main\n' \
    "$mirror" "$suite" "$mirror" "$suite" "$mirror" "$suite" >"$root.new/etc/apt/sources.list"
  touch "$root.new/.docreader-fresh"
  mv "$root.new" "$root"
  say "root built in $((SECONDS - started)) s"
fi
for old in "$cache/$suite"-*; do
  name=${old##*/}
  [[ -d $old && $name =~ ^$suite-[0-9a-f]{16}(\.new)?$ && ${old%.new} != "$root" ]] || continue
  if flock -n "${old%.new}.lock" true; then
    say "removing the root of other package lists: $old"
    remove_root "$old" && rm -f "${old%.new}.log"
    [[ -e ${old%.new} || -e ${old%.new}.new ]] || rm -f "${old%.new}.lock"
  fi
done

mount_in() {
  local type=$1 options=$2 target=$root$3
  mount -t "$type" -o "$options" "$type" "$target"
  mounted+=("$target")
}
mount_in proc nosuid,nodev,noexec /proc
mount_in sysfs ro,nosuid,nodev,noexec /sys
mount_in devpts newinstance,ptmxmode=0666,mode=0620,gid=5 /dev/pts
mount_in tmpfs mode=1777,nosuid,nodev /dev/shm
cp -L /etc/resolv.conf "$root/etc/resolv.conf"

home=$root/root
remove_root "$home/docreader"
git clone -q "$src" "$home/docreader"
inside() {
  in_background chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

# make run in an 80x25 pane: it installs, builds, then shows the guide.
rm -f "$home/run.status"
printf '#!/bin/bash\ncd /root/docreader && make run\necho $? >/root/run.status\n' >"$home/run.sh"
printf 'set -g status off\nset -g remain-on-exit on\n' >"$root.tmux.conf"
T new-session -d -s fresh -x 80 -y 25 \
  "chroot '$root' /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=\"\$TERM\" PATH=/usr/sbin:/usr/bin:/sbin:/bin bash /root/run.sh"
T pipe-pane -t fresh "cat >>'$log'"
screen() { T capture-pane -p -t fresh 2>/dev/null || true; }
run_failed() {
  echo "--- the pane:"; screen
  echo "--- the end of make run's output (log: $log):"
  tail -c 3000 "$log" | sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tail -30
  exit 1
}
step=$SECONDS
until screen | head -1 | grep -q 'the guide to this reader'; do
  [[ -f $home/run.status ]] && { say "make run ended ($(cat "$home/run.status")) without showing the guide"; run_failed; }
  ((SECONDS - step < 1800)) || { say "the guide did not show within 30 minutes"; run_failed; }
  sleep 2
done
say "make run showed the guide after $((SECONDS - step)) s"
T send-keys -t fresh Escape
for _ in $(seq 60); do [[ -f $home/run.status ]] && break; sleep 0.5; done
[[ -f $home/run.status ]] || { say "Esc did not end the guide"; run_failed; }
[[ $(cat "$home/run.status") == 0 ]] || { say "make run exited $(cat "$home/run.status") after Esc"; run_failed; }
T kill-server 2>/dev/null || true

# make test, as a user would run it next.
step=$SECONDS
if ! inside bash -c 'cd /root/docreader && make test' >>"$log" 2>&1; then
  say "make test failed in the fresh root after $((SECONDS - step)) s; the end of its output (log: $log):"
  tail -60 "$log"
  exit 1
fi
grep -E '^[0-9]+% tests passed' "$log" | sed 's/^/check-fresh: /'
say "make test passed in $((SECONDS - step)) s; the whole check took $((SECONDS - started)) s"
remove_root "$home/docreader"
