# Sourced by the tests that use ComUmbracast.dll through COM under Wine: the
# checks they make before Wine starts, the restart inside a Wine session, and
# the DLL's registration in the run's prefix for as long as the test runs.
wine_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# need_host_tool PATH TARGET: fails at once when the host build's program
# TARGET is not at PATH, so that a missing piece is named before Wine starts.
need_host_tool() {
  [[ -x "$1" ]] && return 0
  echo "FAILED: the host build's $2 is missing: $1"
  echo "Build it first (cmake --build --preset host --target $2)," \
    "or point PAGEMINT_HOST_BUILD_DIR at a host build folder."
  exit 1
}

# need_built TARGETS FILE...: fails at once when a FILE of this build is
# missing; TARGETS names what builds them.
need_built() {
  local targets=$1 built
  shift
  for built in "$@"; do
    [[ -f "$built" ]] || { echo "FAILED: $built is missing: build the targets $targets"; exit 1; }
  done
}

# in_wine_session SCRIPT ARG...: runs SCRIPT again in a Wine session of its
# own unless it already runs in one.
in_wine_session() {
  [[ -n "${PAGEMINT_WINE_SESSION:-}" ]] || exec "$wine_tools/session.sh" "$@"
}

# run PROGRAM ARG...: PROGRAM under Wine in the run's prefix.
run() { "$wine_tools/run.sh" "$@"; }

com_class_key='HKCR\CLSID\{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}'

# register_com_server DLL_FILE: registers DLL_FILE with regsvr32 and sets
# com_server to its Windows path. From then on every exit unregisters it;
# an unregistration that leaves the class key behind fails the test too,
# since the next test of the prefix would find it.
register_com_server() {
  com_server=$(winepath -w "$1" 2>/dev/null | tr -d '\r') || com_server=""
  [[ -n "$com_server" ]] || { echo "FAILED: winepath cannot name $1"; exit 1; }
  trap unregister_com_server EXIT
  echo "== registration of $com_server through regsvr32"
  run regsvr32 /s "$com_server" || { echo "FAILED: regsvr32 /s $com_server"; exit 1; }
}

unregister_com_server() {
  local status=$?
  trap - EXIT
  echo "== unregistration through regsvr32 /u"
  if ! run regsvr32 /u /s "$com_server"; then
    echo "FAILED: regsvr32 /u /s $com_server"
    status=1
  elif run reg query "$com_class_key" >/dev/null 2>&1; then
    echo "FAILED: $com_class_key is still registered"
    status=1
  fi
  exit "$status"
}
