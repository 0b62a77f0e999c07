# Sourced by the end-to-end scripts: starts the development server on a free port in the
# background. Needs $work (a scratch folder) and fail(); sets server_pid and port. Arguments go
# to the server (--content DIR).
start_devserver() {
  local devserver=$1; shift
  "$devserver" --port 0 "$@" > "$work/devserver.out" &
  server_pid=$!
  for _ in $(seq 100); do
    grep -q "listening" "$work/devserver.out" 2>/dev/null && break
    sleep 0.05
  done
  port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/devserver.out" | head -n 1)
  [ -n "$port" ] || fail "the development server did not start"
}
