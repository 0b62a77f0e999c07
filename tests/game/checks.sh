# Sourced by the end-to-end scripts that read what a run left behind. Needs $probe (scene_probe)
# for expect_pixel.
fail() { echo "FAIL: $*"; exit 1; }
command -v sqlite3 >/dev/null || fail "no sqlite3 (scripts/install-deps installs it)"
# A stored setting of the data folder $1.
value() { sqlite3 "$1/settings.db" "SELECT value FROM prefs WHERE key = '$2'"; }
near() { (( $1 - $2 <= 12 && $2 - $1 <= 12 )); }
# "R G B" of a screenshot's pixel is within 12 of the expected colour.
expect_pixel() {
  local shot=$1 x=$2 y=$3 r=$4 g=$5 b=$6 what=$7 R G B
  read -r R G B _ < <("$probe" pixel "$shot" "$x" "$y")
  near "$R" "$r" && near "$G" "$g" && near "$B" "$b" || fail "$what at $x,$y is $R $G $B, not $r $g $b"
}
