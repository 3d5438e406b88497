#!/usr/bin/env bash
# Fails when a build used a file of a Debian package that tools/debian-packages.txt does not bring,
# so that a fresh machine that installs only that list builds and tests exactly what this one did.
#   tools/check-packages.sh [BUILD_DIR ...]     (default: every one of build build-asan build-fuzz
#                                                build-release that exists)
# Every file outside the checkout that a build read is mapped to its package with dpkg -S: the
# headers of every object (ninja's dependency log), the CMake files, tools and libraries of the
# configure step (build.ninja, rules.ninja, CMakeCache.txt) and the shared libraries that the programs and
# the libpurple plug-ins of the peer tests load (ldd). Each package must be in the list, be
# pulled in by one in the list (Depends and Pre-Depends, as apt-get --no-install-recommends
# installs them), or be part of every Debian system (Essential or Priority required). The optional parts of the build must also have been
# found, otherwise a machine would quietly build less than CI tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
list="$root/tools/debian-packages.txt"

dirs=("$@")
if [ ${#dirs[@]} -eq 0 ]; then
    for d in build build-asan build-fuzz build-release; do
        [ -f "$root/$d/build.ninja" ] && dirs+=("$root/$d")
    done
fi
[ ${#dirs[@]} -gt 0 ] || { echo "check-packages: no build folder to check" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# Optional parts that CI must have built: the CMake cache entry that says each was found.
optional_found() {
    local cache=$1/CMakeCache.txt
    grep -q '^MERVOK_FUZZ:BOOL=ON' "$cache" && return 0
    local entry
    for entry in 'LIBZIP_FOUND:INTERNAL=1' 'Qt6Multimedia_DIR:PATH=/' 'QSCINTILLA_LIBRARY:FILEPATH=/'; do
        grep -q "^$entry" "$cache" || { echo "check-packages: $1: not found at configure: ${entry%%:*}"; status=1; }
    done
    if grep -q '^MERVOK_BUILD_TESTS:BOOL=ON' "$cache"; then
        grep -q '^PURPLE_FOUND:INTERNAL=1' "$cache" || { echo "check-packages: $1: libpurple not found at configure"; status=1; }
    fi
    if grep -q '^MERVOK_BUILD_BENCH:BOOL=ON' "$cache"; then
        grep -q '^benchmark_DIR:PATH=/' "$cache" || { echo "check-packages: $1: Google Benchmark not found at configure"; status=1; }
    fi
}

for dir in "${dirs[@]}"; do
    dir=$(cd "$dir" && pwd)
    optional_found "$dir"
    {
        # Paths named by the configure step: the CMake files it read and the libraries to link
        # (build.ninja), the tools the build runs (rules.ninja), the compilers, pkg-config and
        # ctest (the cache; its other entries are only what CMake probed for).
        {
            cat "$dir/build.ninja" "$dir/CMakeFiles/rules.ninja"
            grep -E '^(CMAKE_C_COMPILER|CMAKE_CXX_COMPILER|CMAKE_MAKE_PROGRAM|CMAKE_COMMAND|CMAKE_CTEST_COMMAND|PKG_CONFIG_EXECUTABLE):' \
                "$dir/CMakeCache.txt"
        } | grep -oE "(^|[^][A-Za-z0-9_./-]|-I|-L|-isystem)/(usr|lib|lib64|bin|sbin|opt|etc)/[^][ :;\"'\$|,)=]+" |
            sed 's#^[^/]*##'
        # Every header each object was compiled from.
        ninja -C "$dir" -t deps | sed -n 's#^ *\(/.*\)#\1#p'
        # The shared libraries the programs, plug-ins and tests load.
        find "$dir/bin" "$dir/lib" -maxdepth 1 -type f \( -perm -u+x -o -name '*.so*' \) 2>/dev/null |
            while read -r elf; do
                ldd "$elf" 2>/dev/null | sed -n 's#.*=> \(/[^ ]*\) .*#\1#p' || true
            done
    } >> "$work/paths"
done

# The libpurple plug-ins that the peer tests load (fetched by tools/install.d) need their
# libraries from the list too.
peer="$root/.cache/libpurple-oscar/usr/lib/purple-2"
for so in "$peer"/lib*.so; do
    [ -f "$so" ] || continue
    LD_LIBRARY_PATH="$peer" ldd "$so" 2>/dev/null | sed -n 's#.*=> \(/[^ ]*\) .*#\1#p' || true
done >> "$work/paths"

sort -u "$work/paths" | while read -r path; do
    case "$path" in "$root"/* | /tmp/* | /proc/*) continue ;; esac
    [ -f "$path" ] && echo "$path"
done > "$work/files"

# The package that owns each file; a path reached through a symbolic link (the compiler's
# alternatives, the /lib -> /usr/lib merge) is looked up by its target and its unmerged name too.
owner_of() {
    local p=$1 q
    for q in "$p" "$(readlink -f "$p")"; do
        for q in "$q" "${q#/usr}"; do
            dpkg -S "$q" 2>/dev/null | grep -v '^diversion' | sed -n 's#^\([^:]*\)\(:[a-z0-9]*\)\?: .*#\1#p' | head -n 1 |
                grep . && return 0
        done
    done
    return 1
}
dpkg -S $(cat "$work/files") 2>/dev/null | grep -v '^diversion' |
    sed -n 's#^\([^:,]*\)\(:[a-z0-9]*\)\?\(, [^:]*\)\?: \(/.*\)#\4 \1#p' > "$work/owned" || true
cut -d' ' -f1 "$work/owned" | sort -u > "$work/owned-files"
sort -u "$work/files" | comm -23 - "$work/owned-files" | while read -r path; do
    if pkg=$(owner_of "$path"); then
        echo "$path $pkg"
    else
        echo "check-packages: no Debian package owns $path" >&2
        echo "$path ?"
    fi
done >> "$work/owned"
grep -q ' ?$' "$work/owned" && status=1

# What the list installs: its packages and everything they depend on.
sed 's/#.*//' "$list" | xargs -n 1 echo > "$work/listed"
apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances $(cat "$work/listed") 2>/dev/null |
    sed -n 's#^\([a-z0-9][^ :]*\)\(:[a-z0-9]*\)\?$#\1#p' > "$work/allowed"
cat "$work/listed" >> "$work/allowed"
dpkg-query -W -f='${Package} ${Essential} ${Priority}\n' | awk '$2 == "yes" || $3 == "required" { print $1 }' >> "$work/allowed"
sort -u -o "$work/allowed" "$work/allowed"

awk '$2 != "?" { print $2 }' "$work/owned" | sort -u | comm -23 - "$work/allowed" > "$work/missing"
if [ -s "$work/missing" ]; then
    status=1
    while read -r pkg; do
        echo "check-packages: the build uses $pkg, which tools/debian-packages.txt does not install; for example:"
        awk -v p="$pkg" '$2 == p { print "    " $1 }' "$work/owned" | head -n 3
    done < "$work/missing"
fi
[ $status -eq 0 ] && echo "check-packages: every package that ${dirs[*]##*/} used comes from tools/debian-packages.txt ($(wc -l < "$work/files") files)"
exit $status
