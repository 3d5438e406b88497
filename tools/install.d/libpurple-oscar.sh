#!/usr/bin/env bash
# Fetches the OSCAR protocol plug-ins of libpurple (Debian bullseye's libpurple0; bookworm's has
# none) into .cache/libpurple-oscar/ of the checkout, for the tests that use libpurple as an ICQ
# peer. The machine's apt configuration is left alone: a private APT_CONFIG points at the bullseye
# suite of the archive the machine already uses. A failed download leaves the peer tests to skip.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dest="$root/.cache/libpurple-oscar"
plugin="$dest/usr/lib/purple-2/liboscar.so.0"

if [ -e "$plugin" ] || [ -e "$dest/usr/lib/purple-2/liboscar.so" ]; then
    exit 0
fi

warn() { echo "libpurple-oscar: $*; the libpurple peer tests will be skipped" >&2; exit 0; }

# The archive address and its key come from the machine's own sources for bookworm.
uri=""
keyring=""
if [ -r /etc/apt/sources.list.d/debian.sources ]; then
    read -r uri keyring < <(awk '
        BEGIN { RS = ""; FS = "\n" }
        {
            u = ""; s = ""; k = ""
            for (i = 1; i <= NF; i++) {
                if ($i ~ /^URIs:/) { u = $i; sub(/^URIs:[ \t]*/, "", u); sub(/[ \t].*/, "", u) }
                if ($i ~ /^Suites:/) { s = $i }
                if ($i ~ /^Signed-By:/) { k = $i; sub(/^Signed-By:[ \t]*/, "", k) }
            }
            if (s ~ /[ \t]bookworm([ \t]|$)/ && u != "") { print u, k; exit }
        }' /etc/apt/sources.list.d/debian.sources)
fi
if [ -z "$uri" ] && [ -r /etc/apt/sources.list ]; then
    uri=$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { if ($(i + 1) == "bookworm") { print $i; exit } } }' /etc/apt/sources.list)
fi
[ -n "$uri" ] || warn "no bookworm entry in the apt sources"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/parts" "$work/prefs"
: > "$work/status"
signed=""
[ -n "$keyring" ] && [ -r "$keyring" ] && signed="[signed-by=$keyring] "
echo "deb ${signed}${uri} bullseye main" > "$work/sources.list"
cat > "$work/apt.conf" <<CONF
Dir::Etc::sourcelist "$work/sources.list";
Dir::Etc::sourceparts "$work/parts";
Dir::Etc::preferencesparts "$work/prefs";
Dir::State::Lists "$work/lists";
Dir::State::status "$work/status";
Dir::Cache "$work/cache";
APT::Architecture "$(dpkg --print-architecture)";
CONF
export APT_CONFIG="$work/apt.conf"

apt-get -q update >"$work/update.log" 2>&1 || warn "apt-get update for bullseye failed"
(cd "$work" && apt-get -q download libpurple0 >"$work/download.log" 2>&1) || warn "apt-get download libpurple0 failed"
deb=$(ls "$work"/libpurple0_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || warn "no package was downloaded"

mkdir -p "$dest.tmp"
dpkg-deb -x "$deb" "$dest.tmp" || { rm -rf "$dest.tmp"; warn "could not unpack $deb"; }
rm -rf "$dest"
mv "$dest.tmp" "$dest"
echo "libpurple-oscar: $(basename "$deb") unpacked"
