#!/usr/bin/env bash
# The Debian packages as a distribution makes them: the project's files (as
# they stand in the worktree, new files too) built by dpkg-buildpackage twice,
# in different folders, time zones, locales, umasks and kernel names, giving
# the same bytes; the data package holding every picture and sound and the
# program package none; lintian on the binary and the source packages; and
# autopkgtest's tests against the built packages, installed by it.
# build_twice.sh [WORK] (default build-package/); NUMBROOK_JOBS jobs a build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(realpath -m "${1:-$root/build-package}")"
jobs="${NUMBROOK_JOBS:-$(nproc)}"
sudo=""; [[ $(id -u) -eq 0 ]] || sudo="sudo"
fail() {
    echo "package: FAIL: $*" >&2
    exit 1
}
step() { echo "package: $* ($(date -u +%T))"; }
rm -rf "$work"
mkdir -p "$work"

# Every package the build needs is one the project lists.
sed -n '/^Build-Depends:/,/^[A-Z]/p' "$root/debian/control" | sed '1d;$d' | awk -F'[ ,]+' '{print $2}' |
    grep -vx 'debhelper-compat' >"$work/build-depends"
missing="$(grep -vxFf <(grep -v '^\s*#' "$root/scripts/packages" | awk 'NF {print $1}') "$work/build-depends" || true)"
[[ -z "$missing" ]] || fail "Build-Depends not in scripts/packages: $missing"
# The version is the project's.
version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
grep -qE "^project\(numbrook VERSION $version " "$root/CMakeLists.txt" || fail "debian/changelog's $version is not the project's version"

# copy_tree DIR: the project's files, tracked and new (not the ignored), into
# DIR, with the time of the copy (as a clone has).
copy_tree() {
    mkdir -p "$1"
    git -C "$root" ls-files -z --cached --others --exclude-standard |
        (cd "$root" && tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -C "$1" -m -xf -
}

# build NAME FOLDER UMASK TZ LOCALE [COMMAND...]: dpkg-buildpackage in
# WORK/NAME/FOLDER, run by COMMAND.
build() {
    local name="$1" src="$work/$1/$2" mask="$3" zone="$4" locale="$5"
    shift 5
    copy_tree "$src"
    step "building $name in $src (umask $mask, TZ=$zone, LC_ALL=$locale${*:+, by $*})"
    local start=$SECONDS
    (cd "$src" && umask "$mask" && TZ="$zone" LC_ALL="$locale" DEB_BUILD_OPTIONS="parallel=$jobs" CCACHE_DISABLE=1 \
        "$@" dpkg-buildpackage -us -uc -b >"$work/$name.log" 2>&1) ||
        fail "the $name build: $(tail -20 "$work/$name.log")"
    step "built $name in $((SECONDS - start)) s"
    mkdir -p "$work/$name/out"
    mv "$(dirname "$src")"/numbrook*_* "$work/$name/out/"
}
build first numbrook 022 UTC C.UTF-8
build second elsewhere/numbrook-again 002 Pacific/Kiritimati C setarch "$(uname -m)" --uname-2.6

step "comparing"
(cd "$work/first/out" && sha256sum ./*.deb) | tee "$work/first.sha256"
(cd "$work/second/out" && sha256sum ./*.deb) >"$work/second.sha256"
if ! cmp -s "$work/first.sha256" "$work/second.sha256"; then
    for deb in "$work"/first/out/*.deb; do
        cmp -s "$deb" "$work/second/out/${deb##*/}" ||
            diffoscope --text - "$deb" "$work/second/out/${deb##*/}" >>"$work/diffoscope.txt" 2>&1 || true
    done
    fail "the two builds differ (diffoscope: $work/diffoscope.txt):
$(head -c 8000 "$work/diffoscope.txt")"
fi
echo "the two builds' packages are the same"

# The data package has every picture, sound and text the build made; the
# program package none, and the program with its desktop files.
debs="$work/first/out"
dpkg-deb -c "$debs"/numbrook-data_*_all.deb | awk '{print $6}' >"$work/data.contents"
dpkg-deb -c "$debs"/numbrook_*.deb | awk '{print $6}' >"$work/program.contents"
data="$work/first/numbrook/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)/data"
made="$(cd "$data" && find NbkPak NBKWAV -type f ! -name MANIFEST.txt | sort)"
[[ $(wc -l <<<"$made") -gt 500 ]] || fail "the build made only $(wc -l <<<"$made") data files"
while read -r f; do
    grep -qxF "./usr/share/numbrook/$f" "$work/data.contents" || fail "numbrook-data lacks $f"
done <<<"$made"
! grep -q "^./usr/share/numbrook/." "$work/program.contents" || fail "numbrook holds data files"
for f in ./usr/bin/numbrook ./usr/share/applications/org.quillo.Numbrook.desktop \
    ./usr/share/metainfo/org.quillo.Numbrook.metainfo.xml ./usr/share/man/man6/numbrook.6.gz \
    ./usr/share/icons/hicolor/scalable/apps/org.quillo.Numbrook.svg; do
    grep -qxF "$f" "$work/program.contents" || fail "numbrook lacks $f"
done
echo "numbrook-data: $(grep -c '^./usr/share/numbrook/.*[^/]$' "$work/data.contents") data files; numbrook: none"

step "lintian"
mkdir -p "$work/source" && copy_tree "$work/source/numbrook"
(cd "$work/source" && dpkg-source -b numbrook >"$work/source.log") || fail "dpkg-source: $(cat "$work/source.log")"
lintian --pedantic --info --fail-on error,warning --tag-display-limit 0 \
    "$work"/first/out/*.changes "$work"/source/*.dsc 2>&1 | { grep -v "running with root privileges" || true; } |
    tee "$work/lintian.log" || fail "lintian"
grep -qE "^[EW]: " "$work/lintian.log" && fail "lintian: errors or warnings"
echo "lintian --pedantic --info: $(grep -cE '^[A-Z]: ' "$work/lintian.log" || true) tags"

step "autopkgtest"
# the null back-end installs the packages here; they are removed after it
# unless they were installed before
installed="$(dpkg-query -W -f='${Status}' numbrook 2>/dev/null || true)"
set +e
$sudo autopkgtest --output-dir "$work/autopkgtest" "$debs"/numbrook_*.deb "$debs"/numbrook-data_*.deb \
    "$work/first/numbrook/" -- null >"$work/autopkgtest.log" 2>&1
status=$?
set -e
[[ "$installed" == *"ok installed"* ]] || $sudo dpkg --purge numbrook numbrook-data >/dev/null
cat "$work/autopkgtest/summary" 2>/dev/null || true
((status == 0)) || fail "autopkgtest ended with $status: $(grep -v '^Get:\|^Ign:' "$work/autopkgtest.log" | tail -30)"
step "done"
