# Sourced by the Ardour tests: a fresh home and work folder for this run (removed on exit), the built
# bundle installed there and scanned by Ardour's VST3 scanner, and the capture processor in place.
# Expects $bundle and $here (and $writer for write_state_into); sets $work and HOME.
scanner=/usr/lib/ardour7/ardour-vst3-scanner
command -v ardour7-lua > /dev/null && [ -x "$scanner" ] || { echo "Ardour 7 is not installed (package ardour)"; exit 1; }

# A fresh home keeps Ardour's plug-in cache, configuration and ~/.vst3 to this run.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home
mkdir -p "$HOME/.vst3" "$HOME/.config/ardour7/scripts"
cp -r "$bundle" "$HOME/.vst3/"
# Ardour's cache ignores a module newer than the cache it writes in the same second.
touch -d '-1 minute' "$HOME/.vst3/Clatterpine.vst3/Contents/x86_64-linux/Clatterpine.so"

LD_LIBRARY_PATH=/usr/lib/ardour7 "$scanner" -v "$HOME/.vst3/Clatterpine.vst3" > "$work/scan.log" 2>&1 || true
for expected in 'Found Plugin: Clatterpine' 'uid="F2AEE70D00DE4F4E514E4D5343504B32"' 'name="Clatterpine"' \
                'vendor="Quenmarsh"' 'version="2.0.9"' 'n_inputs="2"' 'n_outputs="2"' \
                'n_midi_inputs="1"' 'n_midi_outputs="1"'; do
  grep -qF "$expected" "$work/scan.log" || { cat "$work/scan.log"; echo "scanner: missing $expected"; exit 1; }
done

cp "$here/CaptureMidi.lua" "$HOME/.config/ardour7/scripts/"

# Writes the state of the test's own (program $writer) into the saved session file $1 for the plug-in.
write_state_into() {
  "$writer" "$work/written.bin" "$work/parameters.txt"
  python3 "$here/SessionState.py" put "$1" Clatterpine "$work/written.bin" "$work/parameters.txt"
}
