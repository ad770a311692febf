# The Debian package made by CPack: the program, its data, the desktop
# files and the manual inside, its dependencies found from the program's
# shared libraries, and lintian finding no error and no warning.
source "$(dirname "$0")/lib.sh"
BUILD="$(dirname "$NUMBROOK")"
cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1 || fail "cpack: $(tail -5 "$WORK/cpack.log")"
deb="$(ls "$WORK"/pkg/numbrook_*.deb)"
dpkg-deb -c "$deb" | awk '{print $6}' >"$WORK/contents"
for f in ./usr/bin/numbrook ./usr/share/numbrook/NbkPak/nbkmenu.PCX ./usr/share/numbrook/NBKWAV/theme.wav \
    ./usr/share/applications/org.quillo.Numbrook.desktop ./usr/share/metainfo/org.quillo.Numbrook.metainfo.xml \
    ./usr/share/icons/hicolor/256x256/apps/org.quillo.Numbrook.png ./usr/share/man/man6/numbrook.6.gz \
    ./usr/share/doc/numbrook/copyright ./usr/share/doc/numbrook/changelog.gz; do
    grep -qxF "$f" "$WORK/contents" || fail "the package lacks $f"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libsdl2-2.0-0 libfreetype6 libfontconfig1 fonts-dejavu-core; do
    grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$WORK/lintian.log" 2>&1 || fail "lintian: $(cat "$WORK/lintian.log")"
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes; Depends: $depends"
