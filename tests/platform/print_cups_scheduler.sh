#!/usr/bin/env bash
# Starts a CUPS scheduler of its own (configuration, state, spool, logs and
# socket in a temporary folder, run as the current user) with three test
# queues whose backend keeps every job in a folder, then runs a command (the
# platform's CUPS tests, a walk of the program) against it, with CUPS_SERVER
# and NUMBROOK_CUPS_JOBS (the queues' folders) set: usage
# print_cups_scheduler.sh COMMAND [ARGUMENT...].
set -euo pipefail
cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
lpadmin=$(command -v lpadmin || echo /usr/sbin/lpadmin)
if [[ ! -x "$cupsd" || ! -x "$lpadmin" ]]; then
    echo "SKIP: cupsd or lpadmin is not installed (packages cups-daemon, cups-client)"
    exit 77
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/numbrook-cups.XXXXXX")
chmod 755 "$tmp"
pid=""
finish() {
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$tmp"
}
trap finish EXIT

mkdir -p "$tmp"/{root/ppd,root/ssl,state,cache,spool/tmp,log,bin/backend,jobs}
chmod 1777 "$tmp/jobs" "$tmp/spool/tmp"
# The scheduler's helpers come from the installed CUPS; the backend is ours.
for part in daemon notifier filter monitor cgi-bin driver; do
    [[ -e "/usr/lib/cups/$part" ]] && ln -s "/usr/lib/cups/$part" "$tmp/bin/$part"
done

# Keeps each job as NUMBER.pdf with its title in NUMBER.title, in the folder
# of the device address numbrook-keep:/FOLDER.
cat > "$tmp/bin/backend/numbrook-keep" <<'SH'
#!/bin/sh
if [ $# -eq 0 ]; then
    echo 'direct numbrook-keep "Unknown" "Keeps every job in a folder"'
    exit 0
fi
dir="${DEVICE_URI#numbrook-keep:}"
if [ -n "$6" ]; then cp "$6" "$dir/$1.part"; else cat > "$dir/$1.part"; fi
mv "$dir/$1.part" "$dir/$1.pdf"
printf '%s\n' "$3" > "$dir/$1.title"
exit 0
SH
user=$(id -un)
group=$(id -gn)
if [[ $(id -u) -eq 0 ]]; then
    # Run as root, the scheduler runs a backend as root only when no one else may run it.
    chmod 700 "$tmp/bin/backend/numbrook-keep"
    runUser=lp runGroup=lp systemGroup=root
else
    chmod 755 "$tmp/bin/backend/numbrook-keep"
    runUser="$user" runGroup="$group" systemGroup=root
fi

socket="$tmp/cups.sock"
cat > "$tmp/root/cupsd.conf" <<EOF2
Listen $socket
LogLevel warn
Browsing Off
DefaultAuthType None
WebInterface No
MaxLogSize 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF2
cat > "$tmp/root/cups-files.conf" <<EOF2
ServerRoot $tmp/root
StateDir $tmp/state
CacheDir $tmp/cache
RequestRoot $tmp/spool
TempDir $tmp/spool/tmp
ServerBin $tmp/bin
DataDir /usr/share/cups
AccessLog $tmp/log/access_log
ErrorLog $tmp/log/error_log
PageLog $tmp/log/page_log
User $runUser
Group $runGroup
SystemGroup $systemGroup
FileDevice No
Sandboxing Relaxed
EOF2

"$cupsd" -f -c "$tmp/root/cupsd.conf" -s "$tmp/root/cups-files.conf" &
pid=$!
export CUPS_SERVER="$socket"
for _ in $(seq 100); do
    [[ -S "$socket" ]] && lpstat -r >/dev/null 2>&1 && break
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "SKIP: cupsd could not start:"
        cat "$tmp/log/error_log" 2>/dev/null || true
        pid=""
        exit 77
    fi
    sleep 0.1
done
for queue in numbrook-test numbrook-other; do
    mkdir -p "$tmp/jobs/$queue"
    chmod 1777 "$tmp/jobs/$queue"
    "$lpadmin" -p "$queue" -E -v "numbrook-keep:$tmp/jobs/$queue" 2>&1 | grep -v -i "deprecated" || true
done
# A queue with a driver description: Letter paper with quarter-inch margins,
# and PDF handed to the backend as it comes.
cat > "$tmp/letter.ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "NUMBROOK.PPD"
*Manufacturer: "Numbrook"
*Product: "(Numbrook letter test)"
*ModelName: "Numbrook letter test"
*ShortNickName: "Numbrook letter test"
*NickName: "Numbrook letter test"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 -"
*OpenUI *PageSize: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: Letter
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter/US Letter: "18 18 594 774"
*ImageableArea A4/A4: "18 18 577 824"
*DefaultPaperDimension: Letter
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension A4/A4: "595 842"
PPD
mkdir -p "$tmp/jobs/numbrook-letter"
chmod 1777 "$tmp/jobs/numbrook-letter"
"$lpadmin" -p numbrook-letter -E -v "numbrook-keep:$tmp/jobs/numbrook-letter" -P "$tmp/letter.ppd" 2>&1 |
    grep -v -i "deprecated" || true
"$lpadmin" -d numbrook-test
lpstat -p -d

export NUMBROOK_CUPS_JOBS="$tmp/jobs"
status=0
"$@" || status=$?
if ((status)); then
    echo "--- scheduler log"
    cat "$tmp/log/error_log" 2>/dev/null || true
fi
exit $status
