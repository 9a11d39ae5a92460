#!/bin/sh
# Synthesises the interface effects into assets/FX/<AudioClips member>.wav with sox.
# Pitches are written as semitones from A4 ("%3" is C5), which sox's synth understands.
set -eu
# Repeatable noise, so regenerating gives the same files.
export SOX_OPTS="-R"
cd "$(dirname "$0")/.."
OUT=assets/FX
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"
FMT="-r 44100 -c 1 -b 16"

# note NAME TYPE PITCH LENGTH DELAY GAIN: one decaying tone, delayed, into $TMP/NAME.wav
note() {
    sox -n $FMT "$TMP/$1.wav" synth "$4" "$2" "$3" fade q 0.004 "$4" "$(echo "$4 * 0.85" | bc -l)" \
        gain "$6" pad "$5" 0
}

# ButtonTap: a short, soft wooden pop.
sox -n $FMT "$TMP/a.wav" synth 0.07 sine 1400-500 fade q 0.002 0.07 0.06 gain -4
sox -n $FMT "$TMP/b.wav" synth 0.02 brownnoise highpass 2000 fade q 0.001 0.02 0.018 gain -14
sox -m "$TMP/a.wav" "$TMP/b.wav" "$OUT/ButtonTap.wav" norm -6

# CoinJingle: a bright run of coin-like bells.
i=0
for p in 19 23 26 31 35; do
    note "j$i" sine "%$p" 0.55 "$(echo "$i * 0.07" | bc -l)" -6
    note "k$i" sine "%$((p + 19))" 0.30 "$(echo "$i * 0.07" | bc -l)" -16
    i=$((i + 1))
done
sox -m "$TMP"/j*.wav "$TMP"/k*.wav "$TMP/jingle.wav"
sox "$TMP/jingle.wav" "$OUT/CoinJingle.wav" reverb 30 50 40 norm -2

# coinSlide: a coin pushed across felt, ending in a small ring.
sox -n $FMT "$TMP/s.wav" synth 0.38 pinknoise bandpass 2600 1.2 fade q 0.08 0.38 0.15 gain -4
note ring sine "%38" 0.25 0.34 -14
sox -m "$TMP/s.wav" "$TMP/ring.wav" "$OUT/coinSlide.wav" norm -3

# CoinTick: one tiny metallic tick, for counting coins up.
note t1 sine "%40" 0.06 0 -3
note t2 sine "%47" 0.04 0 -9
sox -m "$TMP/t1.wav" "$TMP/t2.wav" "$OUT/CoinTick.wav" norm -4

# LevelLose: a drooping "wah wah wah waaah".
i=0
for p in -2 -3 -4; do
    sox -n $FMT "$TMP/l$i.wav" synth 0.32 sawtooth "%$p" lowpass 900 fade q 0.03 0.32 0.08 gain -8 pad "$(echo "$i * 0.34" | bc -l)" 0
    i=$((i + 1))
done
sox -n $FMT "$TMP/l3.wav" synth 0.9 sawtooth "%-5" lowpass 800 tremolo 6 40 fade q 0.03 0.9 0.5 gain -8 pad 1.02 0
sox -m "$TMP"/l0.wav "$TMP"/l1.wav "$TMP"/l2.wav "$TMP"/l3.wav "$TMP/lose.wav"
sox "$TMP/lose.wav" "$OUT/LevelLose.wav" reverb 25 norm -3

# LevelWin: a rising fanfare that lands on a major chord.
i=0
for p in 3 7 10 15; do
    note "w$i" square "%$p" 0.16 "$(echo "$i * 0.12" | bc -l)" -18
    note "v$i" sine "%$p" 0.2 "$(echo "$i * 0.12" | bc -l)" -8
    i=$((i + 1))
done
for p in 3 7 10 15 19; do
    note "c$p" sine "%$p" 0.9 0.5 -10
done
sox -m "$TMP"/w*.wav "$TMP"/v*.wav "$TMP"/c*.wav "$TMP/win.wav"
sox "$TMP/win.wav" "$OUT/LevelWin.wav" reverb 35 norm -2

# MessagePing: a friendly two-note chime.
note p1 sine "%12" 0.35 0 -6
note p2 sine "%19" 0.5 0.11 -6
note p3 sine "%31" 0.3 0.11 -18
sox -m "$TMP/p1.wav" "$TMP/p2.wav" "$TMP/p3.wav" "$TMP/ping.wav"
sox "$TMP/ping.wav" "$OUT/MessagePing.wav" reverb 30 norm -3

# Slide: a soft whoosh for panels sliding in.
sox -n $FMT "$TMP/wh.wav" synth 0.32 pinknoise bandpass 1100 0.7 fade q 0.12 0.32 0.18 gain -2
sox -n $FMT "$TMP/wt.wav" synth 0.32 sine 220-520 fade q 0.1 0.32 0.2 gain -22
sox -m "$TMP/wh.wav" "$TMP/wt.wav" "$OUT/Slide.wav" norm -5

# Table sounds beyond the effect list: a card flick, a shuffle and a timer tick.
sox -n $FMT "$TMP/f.wav" synth 0.045 whitenoise gain -8 highpass 1800 fade q 0.001 0.045 0.04
sox "$TMP/f.wav" "$OUT/CardFlick.wav" norm -4
parts=""
for k in 0 1 2 3 4 5 6 7 8 9 10 11 12 13; do
    d=$(echo "$k * 0.045 + ($k % 3) * 0.008" | bc -l)
    sox "$TMP/f.wav" "$TMP/sh$k.wav" gain "-$((k % 4 * 2))" pad "$d" 0
    parts="$parts $TMP/sh$k.wav"
done
sox -m $parts "$TMP/shuffle.wav"
sox "$TMP/shuffle.wav" "$OUT/CardShuffle.wav" norm -4
sox -n $FMT "$TMP/tk.wav" synth 0.05 sine 1800 fade q 0.001 0.05 0.045
sox "$TMP/tk.wav" "$OUT/TimerTick.wav" norm -8

for f in "$OUT"/*.wav; do
    printf '%s %ss\n' "$(basename "$f")" "$(soxi -D "$f")"
done
