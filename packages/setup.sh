#!/usr/bin/env bash
# Brings the Debian packages that a purpose needs onto this machine before the
# build configures: `run` (run.txt: the terminal reader, docpack and docsim)
# or `test` (run.txt and test.txt: everything make test builds and runs).
# Installs only what is missing, with apt-get, through sudo when not root.
# Where nothing can install, it says in one line what to install and exits 2.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

usage="usage: packages/setup.sh run|test [--print]
  Installs the Debian packages that make run (run) or make test (test) needs
  and this machine lacks, with apt-get (through sudo when not root).
  --print   only lists the packages of the purpose, one a line
Exit status: 0 when everything is there, 2 when it cannot be installed here
(the line says what to install), apt-get's status when apt-get fails."

case ${1:-} in
  run) lists=("$here/run.txt") ;;
  test) lists=("$here/run.txt" "$here/test.txt") ;;
  -h | --help) echo "$usage"; exit 0 ;;
  *) echo "packages/setup.sh: say run or test (--help tells more)" >&2; exit 2 ;;
esac
purpose=$1
case ${2:-} in
  '') print=0 ;;
  --print) print=1 ;;
  *) echo "packages/setup.sh: unknown option $2 (--help tells more)" >&2; exit 2 ;;
esac

# Each line of the lists: one package, or alternatives "a | b"; # starts a comment.
wanted=()
while IFS= read -r line; do
  read -r -a words <<<"${line%%#*}"
  ((${#words[@]})) && wanted+=("${words[*]}")
done < <(cat "${lists[@]}")
if ((print)); then
  printf '%s\n' "${wanted[@]}"
  exit 0
fi

names=()
for entry in "${wanted[@]}"; do
  for name in ${entry//|/ }; do names+=("$name"); done
done

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
  echo "make $purpose: this is not a Debian-like machine (no dpkg-query or apt-get): install what these Debian packages hold, then run make $purpose SETUP=no: ${names[*]}" >&2
  exit 2
fi

# Installed packages, one name a line (dpkg-query lists only the names it knows).
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${names[@]}" 2>/dev/null |
  awk '$1 == "ii" {print $2}' || true)
is_installed() { grep -qxF -- "$1" <<<"$installed"; }

missing=()
for entry in "${wanted[@]}"; do
  found=0
  for name in ${entry//|/ }; do
    if is_installed "$name"; then found=1; break; fi
  done
  ((found)) || missing+=("$entry")
done
((${#missing[@]} == 0)) && exit 0

# Of alternatives, the first that apt knows (a machine without package lists
# yet knows none: then the first).
choose() {
  local entry=$1 name
  for name in ${entry//|/ }; do
    if apt-cache policy "$name" 2>/dev/null | grep -q 'Candidate: [^(]'; then
      echo "$name"
      return
    fi
  done
  echo "${entry%% *}"
}

apt=(apt-get -o DPkg::Lock::Timeout=600)
if (($(id -u) == 0)); then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  chosen=()
  for entry in "${missing[@]}"; do chosen+=("$(choose "$entry")"); done
  echo "make $purpose needs packages this machine lacks, and without root or sudo they cannot be installed here; as root, run: apt-get install -y --no-install-recommends ${chosen[*]}" >&2
  exit 2
fi

echo "make $purpose: installing the missing Debian packages: ${missing[*]}" >&2
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" update -qq
chosen=()
for entry in "${missing[@]}"; do chosen+=("$(choose "$entry")"); done
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -q --no-install-recommends "${chosen[@]}"
