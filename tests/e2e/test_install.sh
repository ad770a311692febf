# The program as a desktop installs it: `cmake --install` into a staging
# folder, then the installed program started from there with no option
# pointing at the build (splash, name list, main menu, File > Exit); the
# desktop entry, the AppStream metadata and the manual page checked by their
# own validators, and every option of --help found in the manual.
source "$(dirname "$0")/lib.sh"
BUILD="$(dirname "$NUMBROOK")"
STAGE="$WORK/stage"
DESTDIR="$STAGE" cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" || fail "cmake --install: $(tail -3 "$WORK/install.log")"
ID=org.quillo.Numbrook
APP="$STAGE/usr/bin/numbrook"
SHARE="$STAGE/usr/share"

for f in "$APP" "$SHARE/numbrook/NbkPak/nbkmenu.PCX" "$SHARE/numbrook/NbkPak/PARENTS.TXT" \
    "$SHARE/numbrook/NBKWAV/theme.wav" "$SHARE/applications/$ID.desktop" \
    "$SHARE/metainfo/$ID.metainfo.xml" "$SHARE/icons/hicolor/scalable/apps/$ID.svg" \
    "$SHARE/man/man6/numbrook.6.gz" "$SHARE/doc/numbrook/copyright"; do
    [[ -e "$f" ]] || fail "not installed: ${f#"$STAGE"}"
done
for size in 48 64 128 256; do
    png="$SHARE/icons/hicolor/${size}x${size}/apps/$ID.png"
    [[ -f "$png" ]] || fail "no ${size}px icon"
    # the PNG header's width and height, big-endian at bytes 16 and 20
    dims="$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4, $7*256+$8}')"
    [[ "$dims" == "$size $size" ]] || fail "the ${size}px icon is $dims"
done

# Started from elsewhere, with the students' folder where a user's would be.
printf 'wait 2500\nshot %s\nkey ESCAPE\nwait 500\nshot %s\nkey ALT+F\nkey X\n' \
    "$WORK/names.ppm" "$WORK/menu.ppm" >"$WORK/installed.txt"
set +e
(cd / && env -u NUMBROOK_DATA_DIR XDG_DATA_HOME="$WORK/xdg" "$APP" --headless \
    --script "$WORK/installed.txt" --trace "$WORK/installed.trace" >"$WORK/installed.out" 2>"$WORK/installed.err")
STATUS=$?
set -e
expect_status 0 "the installed program"
expect_trace installed "open NbkPak\\nbkspl.PCX"
expect_trace installed 'dialog "NAME_DLOG"'
expect_trace installed "open NbkPak\\nbkmenu.PCX"
expect_last_trace installed "exit 0"
! grep -q "open-failed NbkPak\|open-failed NBKWAV" "$WORK/installed.trace" || fail "the installed program misses its data: $(grep open-failed "$WORK/installed.trace" | head -3)"
[[ -f "$WORK/xdg/numbrook/rexodata/nbk.dat" ]] || fail "no students' file under XDG_DATA_HOME"
plates="$(python3 "$(dirname "$0")/plates.py" "$WORK/menu.ppm" | wc -l)"
(( plates >= 5 )) || fail "the installed program's main menu shows $plates plates"

desktop-file-validate "$SHARE/applications/$ID.desktop" >"$WORK/desktop.log" 2>&1 || fail "desktop entry: $(cat "$WORK/desktop.log")"
! grep -qE "error|warning" "$WORK/desktop.log" || fail "desktop entry: $(cat "$WORK/desktop.log")"
grep -qx "Exec=numbrook" "$SHARE/applications/$ID.desktop" || fail "the desktop entry does not start numbrook"
appstreamcli validate --no-net "$SHARE/metainfo/$ID.metainfo.xml" >"$WORK/appstream.log" 2>&1 || fail "AppStream: $(cat "$WORK/appstream.log")"
! grep -qE "^[EW]:" "$WORK/appstream.log" || fail "AppStream: $(cat "$WORK/appstream.log")"
gzip -dc "$SHARE/man/man6/numbrook.6.gz" >"$WORK/numbrook.6"
mandoc -T lint -W warning "$WORK/numbrook.6" >"$WORK/man.log" 2>&1 || fail "manual page: $(cat "$WORK/man.log")"
[[ ! -s "$WORK/man.log" ]] || fail "manual page: $(cat "$WORK/man.log")"
# every option the program offers is in its manual
sed 's/\\-/-/g' "$WORK/numbrook.6" >"$WORK/numbrook.6.txt"
for option in $("$APP" --help | grep -oE '^  --[a-z-]+'); do
    grep -qE -- "^\\.[BI]+ $option( |$)" "$WORK/numbrook.6.txt" || fail "the manual page lacks $option"
done
echo "installed and run from $STAGE"
