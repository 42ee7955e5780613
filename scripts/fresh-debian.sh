#!/usr/bin/env bash
# Runs a command as a new user's machine would: in a fresh minimal Debian (debootstrap
# --variant=minbase, nothing else installed), in a copy of this source tree, as root.
#
#   bash scripts/fresh-debian.sh RELEASE CACHE COMMAND...
#
# CACHE keeps the base system and the packages apt downloaded, so that a second run downloads
# only what changed; both are made anew when install-deps.sh changes. Every run unpacks the base
# afresh, so nothing an earlier run installed is there. The command runs in a process and mount
# namespace of its own: whatever it starts ends with it, and nothing stays mounted.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 3 ] || { echo "usage: fresh-debian.sh RELEASE CACHE COMMAND..." >&2; exit 2; }
release=$1
cache=$(realpath -m "$2")
shift 2
mirror=http://deb.debian.org/debian

key=$(cat scripts/install-deps.sh scripts/fresh-debian.sh | sha256sum | cut -c1-12)
store="$cache/$release-$key"
if [ ! -f "$store/base.tar" ]; then
  rm -rf "$cache/$release"-*
  mkdir -p "$store/archives/partial" "$store/lists/partial"
  debootstrap --variant=minbase "$release" "$store/base" "$mirror" >"$store/debootstrap.log" ||
    { tail -n 20 "$store/debootstrap.log" >&2; exit 1; }
  tar -C "$store/base" -cf "$store/base.tar.partial" .
  mv "$store/base.tar.partial" "$store/base.tar"
  rm -rf "$store/base"
fi

root=$(mktemp -d "$cache/root.XXXXXX")
# The mounts end with the namespace; --one-file-system keeps a mount that outlived it safe.
trap 'rm -rf --one-file-system "$root"' EXIT
tar -C "$root" -xf "$store/base.tar"
cp /etc/resolv.conf "$root/etc/resolv.conf"

# The tree as git has it: tracked files as they are now, and new ones not ignored.
mkdir "$root/src"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  tar --null -T - -cf - | tar -C "$root/src" -xf -

# The shell stays the namespace's first process, which gathers the orphans of the command.
unshare --mount --pid --fork --kill-child bash -c '
  set -e
  root=$1 store=$2
  shift 2
  mount --make-rprivate /
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount --bind "$store/archives" "$root/var/cache/apt/archives"
  mount --bind "$store/lists" "$root/var/lib/apt/lists"
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /src && \"\$@\"" command "$@"
' fresh-debian "$root" "$store" "$@"
