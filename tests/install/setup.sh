#!/usr/bin/env bash
# packages/setup.sh on machines it cannot see from here, through stand-in
# dpkg-query, apt-cache, apt-get, sudo and id on a PATH of their own: nothing
# missing, root, sudo, neither, a machine without apt, alternatives, and bad
# usage; and once as a real user without root, where this runs as root.
set -u
source=$1
setup=$source/packages/setup.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A list of three: one installed, one missing, one of two alternatives of
# which only the second is offered.
mkdir -p "$scratch/tree/packages"
cp "$setup" "$scratch/tree/packages/setup.sh"
printf '# comment\ncmake\n  libfoo-dev   # trailing\n\nbrowser | browser-snap\n' >"$scratch/tree/packages/run.txt"
printf 'tmux\n' >"$scratch/tree/packages/test.txt"
chmod -R a+rX "$scratch"

# bin: the real tools the script uses, and the stand-ins, which log their calls.
bin=$scratch/bin
mkdir "$bin"
for tool in bash env cat grep awk dirname; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
stand_in() {
  printf '#!/bin/bash\n%s\n' "$2" >"$bin/$1"
  chmod 755 "$bin/$1"
}
calls=$scratch/calls
stand_in dpkg-query 'for name in "${@:3}"; do case " $INSTALLED " in *" $name "*) echo "ii  $name";; *) echo "un  $name";; esac; done'
stand_in apt-cache 'case $2 in browser-snap | libfoo-dev | cmake | tmux) echo "  Candidate: 1.0";; *) echo "  Candidate: (none)";; esac'
stand_in apt-get 'echo "apt-get $*" >>'"$calls"
stand_in sudo 'echo "sudo $1 $2" >>'"$calls"'; exec "$@"'
stand_in id 'echo "$FAKE_UID"'

# Runs the script with the stand-ins: id says uid, only the named tools exist.
run() {
  local uid=$1 without=$2
  shift 2
  rm -f "$calls"
  for tool in $without; do mv "$bin/$tool" "$bin/$tool.off"; done
  out=$(env -i PATH="$bin" FAKE_UID="$uid" INSTALLED="$INSTALLED" bash "$scratch/tree/packages/setup.sh" "$@" 2>&1)
  status=$?
  for tool in $without; do mv "$bin/$tool.off" "$bin/$tool"; done
  logged=$(cat "$calls" 2>/dev/null)
}
one_line() { [[ $out != *$'\n'* && -n $out ]] || fail "$1: not one line: $out"; }

INSTALLED="cmake libfoo-dev browser tmux"
run 0 ""  test
[[ $status == 0 && -z $out && -z $logged ]] || fail "all there: exit $status, said '$out', ran '$logged'"

INSTALLED="cmake browser-snap"
run 0 "" run
[[ $status == 0 && $logged == "apt-get -o DPkg::Lock::Timeout=600 update -qq"$'\n'"apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends libfoo-dev" ]] ||
  fail "root, one missing: exit $status, ran: $logged"

INSTALLED="cmake libfoo-dev"
run 0 "" run
[[ $logged == *"install -y -q --no-install-recommends browser-snap" ]] ||
  fail "the alternative apt offers should be installed: $logged"
run 0 "" test
[[ $logged == *"install -y -q --no-install-recommends browser-snap tmux" ]] ||
  fail "test takes test.txt too: $logged"

run 1000 "" run
[[ $status == 0 && $logged == "sudo env DEBIAN_FRONTEND=noninteractive"$'\n'"apt-get"*"update"*$'\n'"sudo env DEBIAN_FRONTEND=noninteractive"$'\n'"apt-get"*"install"*"browser-snap" ]] ||
  fail "not root, with sudo: exit $status, ran: $logged"

run 1000 sudo run
one_line "no root, no sudo"
[[ $status == 2 && $out == *"as root, run: apt-get install -y --no-install-recommends browser-snap" && -z $logged ]] ||
  fail "no root, no sudo: exit $status, said: $out, ran: $logged"

for gone in apt-get dpkg-query; do
  run 0 "$gone" run
  one_line "without $gone"
  [[ $status == 2 && $out == *"not a Debian-like machine"*"cmake libfoo-dev browser browser-snap" && -z $logged ]] ||
    fail "without $gone: exit $status, said: $out"
done

for usage in "" "build" "run --quiet"; do
  # shellcheck disable=SC2086
  run 0 "" $usage
  one_line "usage '$usage'"
  [[ $status == 2 ]] || fail "usage '$usage' exits $status"
done
run 0 "" test --print
[[ $status == 0 && $out == "cmake"$'\n'"libfoo-dev"$'\n'"browser | browser-snap"$'\n'"tmux" ]] || fail "--print: $out"

# A real user without root (nobody), with no sudo: the real id answers.
if (($(id -u) == 0)) && command -v setpriv >/dev/null; then
  rm "$bin/id" && ln -s "$(command -v id)" "$bin/id"
  INSTALLED="cmake browser"
  mv "$bin/sudo" "$bin/sudo.off"
  out=$(setpriv --reuid=65534 --regid=65534 --clear-groups \
        env -i PATH="$bin" INSTALLED="$INSTALLED" bash "$scratch/tree/packages/setup.sh" run 2>&1 </dev/null)
  status=$?
  [[ $status == 2 && $out == *"as root, run: apt-get install -y --no-install-recommends libfoo-dev" ]] ||
    fail "as nobody without sudo: exit $status, said: $out"
fi

[[ $failures == 0 ]] && echo "setup installs what is missing, or says how"
exit $((failures > 0))
