#!/usr/bin/env bash
# Sound in the real game in a real X server (Xvfb): with SDL's disk audio driver
# the window game writes what it plays into a file at the pace of a device. The
# bundled battle's first hit comes in the first frame of the main loop, 60
# opening frames (under a second) after the last start-up key: the audio written
# from that key on must turn non-silent within 1 s of the hit, and nothing but
# silence may come before the key. Then, with no audio device at all, the game
# says so once on stderr, plays on silently and quits with q (status 0).
set -u
game="${VX_BINARY_DIR:?}/vantorix"
data="${VX_SOURCE_DIR:?}/data"
. "$(dirname "$0")/lib/session.sh"
in_x_server xdotool import convert python3 -- "$game"

# The sounds of the run: a burst for each name (the data set's own, when it has
# them, are replaced so that the test knows what it hears).
copy_data
python3 - "$work/run" <<'PY'
import struct, sys, os
names = ["report2.wav", "report1.wav", "gun.wav", "expl3.wav"]
header = open(os.path.join(os.environ["VX_SOURCE_DIR"], "src/sound/event_sounds.h")).read()
names += [w.strip('" ,') for w in header.split("kEventSoundNames{")[1].split("}")[0].split()]
samples = b"".join(struct.pack("<h", 8000 if (i // 25) % 2 else -8000) for i in range(2205))
for n in names:
    with open(os.path.join(sys.argv[1], n), "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVEfmt " +
                struct.pack("<IHHIIHH", 16, 1, 1, 22050, 44100, 2, 16) + b"data" +
                struct.pack("<I", len(samples)) + samples)
PY

# The count of pixels of the game's "ORE:" green in the window.
in_main_loop() {
  window_picture start
  python3 -c "import sys; print(open(sys.argv[1],'rb').read().count(bytes([0,170,0])))" "$work/start.rgb"
}

audio="$work/audio.raw"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" start_game --new
# The last start-up key by hand: the audio written up to it is measured at once.
for screen in instructions title; do
  poll 60 "the game did not wait for a key at its $screen" key_wait
  xdotool key --clearmodifiers space
  poll 20 "the key at the $screen was not taken" no_key_wait
done
poll 60 "the game did not wait for a key at its loading log" key_wait
xdotool key --clearmodifiers space
atKey=$(stat -c %s "$audio")
sleep 3
alive
python3 - "$audio" "$atKey" <<'PY' || fail "audio"
import struct, sys
raw = open(sys.argv[1], "rb").read()
at_key = int(sys.argv[2])
rate = 22050 * 4  # stereo, 16-bit: bytes a second
first = next((i for i in range(0, len(raw) - 1, 2) if struct.unpack_from("<h", raw, i)[0] != 0), None)
if first is None:
    sys.exit("the audio is silent throughout (%d bytes)" % len(raw))
hit = at_key + int(rate * 60 / 70)  # the 60 opening frames at 70 retraces a second
print("first sound %.3f s after the last start-up key, %.3f s after the first hit"
      % ((first - at_key) / rate, (first - hit) / rate))
if first < at_key - rate // 10:
    sys.exit("sound before the main loop")
if first > hit + rate + rate * 55 // 1000:  # within 1 s of the first frame's end
    sys.exit("no sound within 1 s of the first hit")
PY
[ "$(in_main_loop)" -gt 500 ] || fail "the game did not reach the main loop"
grep -q "no sound" "$work/err" && fail "the disk driver was taken for no device"
xdotool key --clearmodifiers q
game_ended "q did not end the game"
[ "$status" -eq 0 ] || fail "exit status $status with the disk driver"

# No audio device at all.
SDL_AUDIODRIVER=no-such-device start_game --new
pass_startup_waits
sleep 3
alive
[ "$(in_main_loop)" -gt 500 ] || fail "without a device the game did not reach the main loop"
xdotool key --clearmodifiers q
game_ended "q did not end the game"
[ "$status" -eq 0 ] || fail "exit status $status without a device"
[ "$(grep -c "no sound" "$work/err")" -eq 1 ] || fail "no device: stderr does not say so once: $(cat "$work/err")"
echo "ok: sound within 1 s of the first hit; without a device, one line on stderr"
