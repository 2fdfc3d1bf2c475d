#!/usr/bin/env bash
# scripts/run-client leaves the client's error log where the user finds it
# after the run (the folder VRT_LOG names, else the user's state folder,
# else the folder the run started from), says where, and leaves nothing
# else behind: the client's runtime folder, when the session has none, is
# a private one of the run's. VRT_TRACE puts the trace beside the log, also
# when the log folder's path holds a blank or is too long for the trace
# file option (it takes the first word, of at most 95 bytes).
# Stand-ins play the client and the test server: the server announces its
# port and waits, the client writes to its error log what it was given
# and ends.
#   run_client_test.sh SOURCE_DIR
set -uo pipefail
SRC=${1:?usage: run_client_test.sh SOURCE_DIR}
T=$(mktemp -d "${TMPDIR:-/tmp}/vrt-run-client-test.XXXXXX")
trap 'rm -rf "$T"' EXIT

mkdir -p "$T/bin"
cat >"$T/bin/vrttestsrv" <<'SH'
#!/usr/bin/env bash
while [ $# -gt 0 ]; do
  if [ "$1" = --port ]; then port=$2; fi
  shift
done
echo "port $port"
exec sleep 60
SH
cat >"$T/bin/vrtadm" <<'SH'
#!/usr/bin/env bash
{
  echo "written by the client"
  echo "arguments: $*"
  r=${XDG_RUNTIME_DIR:-}
  echo "runtime folder: $r $(stat -c '%a %u' "$r" 2>/dev/null || echo missing)"
} >>"$VRT_LOG/vrterror.log"
for a; do
  case $a in
    /TRACEFILE=*) echo "traced" >>"${a#/TRACEFILE=}" ;;
  esac
done
SH
chmod +x "$T/bin/vrttestsrv" "$T/bin/vrtadm"

failed=0
# check NAME LOG_FOLDER [VAR=VALUE...]: runs the script in a folder of its
# own, "@" standing for that folder in the log folder and the values; the
# run starts in @/start with its temporary files in @/tmp, the client given
# the argument /DATEFORMAT=3.
check() {
  local name=$1 dir
  dir=$(mktemp -d "$T/case.XXXXXX")
  local want=${2//@/$dir}
  shift 2
  local vars=("${@//@/$dir}") runtime= trace= tmp=$dir/tmp
  for v in "${vars[@]}"; do
    case $v in
      XDG_RUNTIME_DIR=*) runtime=${v#*=} ;;
      VRT_TRACE=*) trace=${v#*=} ;;
      TMPDIR=*) tmp=${v#*=} ;;
    esac
  done
  mkdir -p "$dir/start" "$tmp"
  [ -z "$runtime" ] || mkdir -p "$runtime"
  local status=0
  (cd "$dir/start" && env -i PATH="$PATH" DISPLAY=:99 TMPDIR="$tmp" "${vars[@]}" \
    bash "$SRC/scripts/run-client" "$T/bin" /DATEFORMAT=3 >"$dir/out" 2>&1) || status=$?
  local problems=()
  [ "$status" = 0 ] || problems+=("the script ended with status $status")
  grep -qx "written by the client" "$want/vrterror.log" 2>/dev/null ||
    problems+=("no error log in $want after the run")
  grep -qF "$want/vrterror.log" "$dir/out" || problems+=("the script does not name $want/vrterror.log")
  local args="/DATEFORMAT=3"
  if [ -n "$trace" ]; then
    grep -qF "$want/vrttrace.txt" "$dir/out" || problems+=("the script does not name $want/vrttrace.txt")
    grep -qx "traced" "$want/vrttrace.txt" 2>/dev/null || problems+=("the trace did not reach $want/vrttrace.txt")
    # The value the client takes: one word of at most 95 bytes, the log
    # folder's own path wherever that is such a word.
    local given plain=$want/vrttrace.txt
    given=$(sed -n 's/^arguments: .*\/TRACEFILE=\(.*\) \/DATEFORMAT=3$/\1/p' "$want/vrterror.log" 2>/dev/null)
    if [[ $plain != *[[:space:]]* ]] && [ "$(LC_ALL=C; echo ${#plain})" -le 95 ]; then
      [ "$given" = "$plain" ] || problems+=("the trace file given is $given, not $plain")
    else
      [[ -n $given && $given != *[[:space:]]* ]] && [ "$(LC_ALL=C; echo ${#given})" -le 95 ] ||
        problems+=("the trace file given cannot be taken by the option: '$given'")
      [ ! -e "$(dirname "$(dirname "$given")")" ] || problems+=("the link to the log folder is left behind")
    fi
    args="/TRACEFLAGS=$trace /TRACEFILE=$given $args"
  fi
  grep -qxF "arguments: $args" "$want/vrterror.log" 2>/dev/null ||
    problems+=("the client was not given $args")
  # The session's runtime folder is the client's; without one, a private
  # folder of the run's in the temporary folder, which goes with the run.
  local seen
  seen=$(sed -n 's/^runtime folder: //p' "$want/vrterror.log" 2>/dev/null)
  if [ -n "$runtime" ]; then
    [ "$seen" = "$runtime $(stat -c '%a %u' "$runtime")" ] ||
      problems+=("the client's runtime folder is not the session's $runtime: $seen")
  else
    case $seen in
      "$tmp/"*" 700 $(id -u)") ;;
      *) problems+=("the client's runtime folder is not a private one of the run's: $seen") ;;
    esac
  fi
  [ -z "$(ls -A "$tmp")" ] || problems+=("the temporary folder is left behind")
  if [ "$want" != "$dir/start" ] && [ -n "$(ls -A "$dir/start")" ]; then
    problems+=("files left in the starting folder: $(ls -A "$dir/start")")
  fi
  if [ ${#problems[@]} -gt 0 ]; then
    failed=1
    echo "FAILED: $name"
    printf '  %s\n' "${problems[@]}"
    sed 's/^/  | /' "$dir/out"
  fi
}

check "state folder named by XDG_STATE_HOME" @/state/vorn XDG_STATE_HOME=@/state HOME=@/home
check "state folder below HOME" @/home/.local/state/vorn HOME=@/home
check "relative XDG_STATE_HOME ignored" @/home/.local/state/vorn XDG_STATE_HOME=state HOME=@/home
check "folder named by VRT_LOG" @/logs VRT_LOG=@/logs XDG_STATE_HOME=@/state HOME=@/home
check "no home: the starting folder" @/start HOME=home
check "state folder that cannot be made: the starting folder" @/start XDG_STATE_HOME=/dev/null/state HOME=@/home
check "the session's runtime folder" @/home/.local/state/vorn HOME=@/home XDG_RUNTIME_DIR=@/run
check "a trace beside the log in the state folder" @/state/vorn VRT_TRACE=ALL XDG_STATE_HOME=@/state HOME=@/home
check "a trace beside the log VRT_LOG names" @/logs VRT_TRACE=SESSION,VERBINFO VRT_LOG=@/logs HOME=@/home
check "a trace beside the log in the starting folder" @/start VRT_TRACE=ALL HOME=home
check "a trace beside a log whose folder holds a blank" "@/Mein Zustand/vorn" VRT_TRACE=ALL \
  "XDG_STATE_HOME=@/Mein Zustand" HOME=@/home
check "a trace beside a log too deep for the option" @/$(printf 'ebene%.0s/' {1..16})vorn VRT_TRACE=ALL \
  "VRT_LOG=@/$(printf 'ebene%.0s/' {1..16})vorn" HOME=@/home
check "a trace beside a log with a blank, temporary folder with one too" "@/Mein Zustand/vorn" VRT_TRACE=ALL \
  "VRT_LOG=@/Mein Zustand/vorn" "TMPDIR=@/tmp mit Lücke" HOME=@/home
exit $failed
