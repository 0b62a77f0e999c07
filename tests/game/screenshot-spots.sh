# Sourced by the end-to-end scripts that read the stored settings and probe screenshots; they set
# `probe` (the scene_probe tool) first.
fail() { echo "FAIL: $*"; exit 1; }
command -v sqlite3 >/dev/null || fail "no sqlite3 (scripts/install-deps installs it)"
value() { sqlite3 "$1/settings.db" "SELECT value FROM prefs WHERE key = '$2'"; }
near() { (( $1 - $2 <= 12 && $2 - $1 <= 12 )); }
entered() { grep '^glimmerfold: scenes entered: ' | sed 's/^glimmerfold: scenes entered: //'; }

# Spots of a 1242 x 2208 screenshot, one a line: x y r g b what.
spots() {
  local label=$1 png=$2 x y r g b name R G B
  while read -r x y r g b name; do
    [[ -z "$x" ]] && continue
    read -r R G B _ < <("$probe" pixel "$png" "$x" "$y")
    near "$R" "$r" && near "$G" "$g" && near "$B" "$b" ||
      fail "$label: $name at $x,$y is $R $G $B, not $r $g $b"
  done
}
