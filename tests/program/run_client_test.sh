#!/usr/bin/env bash
# scripts/run-client leaves the client's error log where the user finds it
# after the run (the folder VRT_LOG names, else the user's state folder,
# else the folder the run started from), says where, and leaves nothing
# else behind. Stand-ins play the client and the test server: the server
# announces its port and waits, the client writes a line to its error log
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
echo "written by the client" >>"$VRT_LOG/vrterror.log"
SH
chmod +x "$T/bin/vrttestsrv" "$T/bin/vrtadm"

failed=0
# check NAME LOG_FOLDER [VAR=VALUE...]: runs the script in a folder of its
# own, "@" standing for that folder in the log folder and the values; the
# run starts in @/start with its temporary files in @/tmp.
check() {
  local name=$1 dir
  dir=$(mktemp -d "$T/case.XXXXXX")
  local want=${2//@/$dir}
  shift 2
  mkdir -p "$dir/start" "$dir/tmp"
  local status=0
  (cd "$dir/start" && env -i PATH="$PATH" DISPLAY=:99 TMPDIR="$dir/tmp" "${@//@/$dir}" \
    bash "$SRC/scripts/run-client" "$T/bin" >"$dir/out" 2>&1) || status=$?
  local problems=()
  [ "$status" = 0 ] || problems+=("the script ended with status $status")
  grep -qx "written by the client" "$want/vrterror.log" 2>/dev/null ||
    problems+=("no error log in $want after the run")
  grep -qF "$want/vrterror.log" "$dir/out" || problems+=("the script does not name $want/vrterror.log")
  [ -z "$(ls -A "$dir/tmp")" ] || problems+=("the temporary folder is left behind")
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
exit $failed
