#!/bin/bash
# Synthesises the background music loop assets/Music/background.ogg with sox:
# 16 bars at 120 bpm (32 s) of pad chords, a plucked arpeggio, bass and a light shaker.
# The loop is rendered three times through the reverb and the middle pass is kept,
# so the reverb tail that wraps around from the end is already in the start: it loops seamlessly.
set -euo pipefail
# Repeatable noise, so regenerating gives the same files.
export SOX_OPTS="-R"
cd "$(dirname "$0")/.."
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p assets/Music
FMT="-r 44100 -c 1 -b 16"
EIGHTH=0.25
BAR=2

# Chords as semitones from A4: Cmaj7, Am7, Fmaj7, G.
CHORDS=("-9 -5 -2 2" "-12 -9 -5 -2" "-16 -12 -9 -5" "-14 -10 -7 -2")
ROOTS=(-21 -24 -28 -26)
# Arpeggio orders (indices into the chord), one per pass through the progression.
PATTERNS=("0 1 2 3 2 1 2 3" "0 2 1 3 0 2 3 1" "3 2 1 0 1 2 3 2" "0 1 2 3 3 2 1 0")

sox -n $FMT "$TMP/rest.wav" trim 0 $EIGHTH
sox -n $FMT "$TMP/shk.wav" synth 0.035 whitenoise gain -20 highpass 6500 fade q 0.002 0.035 0.03 pad 0 0.215
sox -n $FMT "$TMP/kick.wav" synth 0.16 sine 140-45 fade q 0.002 0.16 0.12 gain -9 pad 0 0.09

arp=() pad=() bass=() perc=()
for bar in $(seq 0 15); do
    c=$((bar % 4))
    read -r -a tones <<<"${CHORDS[$c]}"
    read -r -a order <<<"${PATTERNS[$((bar / 4))]}"
    for step in $(seq 0 7); do
        p=$((tones[order[step]] + 12))
        f="$TMP/arp_${bar}_${step}.wav"
        sox -n $FMT "$f" synth $EIGHTH pluck "%$p" fade q 0.002 $EIGHTH 0.08 gain -10
        arp+=("$f")
        if ((step % 4 == 0)); then perc+=("$TMP/kick.wav"); elif ((step % 2 == 1)); then perc+=("$TMP/shk.wav"); else perc+=("$TMP/rest.wav"); fi
    done
    f="$TMP/pad_$bar.wav"
    sox -n -r 44100 -c 4 -b 16 "$TMP/pad4.wav" synth $BAR triangle "%${tones[0]}" triangle "%${tones[1]}" \
        triangle "%${tones[2]}" triangle "%${tones[3]}"
    sox "$TMP/pad4.wav" $FMT "$f" remix 1-4 lowpass 1400 tremolo 0.5 20 fade h 0.25 $BAR 0.35 gain -16
    pad+=("$f")
    r=${ROOTS[$c]}
    for half in 0 1; do
        f="$TMP/bass_${bar}_$half.wav"
        sox -n $FMT "$f" synth 1 sine "%$r" sine "%$((r + 12))" fade q 0.01 1 0.5 gain -9
        bass+=("$f")
    done
done

sox "${arp[@]}" "$TMP/arp.wav"
sox "${pad[@]}" "$TMP/pad.wav"
sox "${bass[@]}" "$TMP/bass.wav"
sox "${perc[@]}" "$TMP/perc.wav"
sox -m -v 1.0 "$TMP/arp.wav" -v 0.9 "$TMP/pad.wav" -v 0.8 "$TMP/bass.wav" -v 0.7 "$TMP/perc.wav" "$TMP/cycle.wav"
sox "$TMP/cycle.wav" "$TMP/cycle.wav" "$TMP/cycle.wav" "$TMP/three.wav"
sox "$TMP/three.wav" -c 2 "$TMP/wet.wav" reverb 55 50 80 100 12 -2 trim 32 32 norm -4
sox "$TMP/wet.wav" -C 2 assets/Music/background.ogg
soxi assets/Music/background.ogg | grep -E "Duration|Channels|Sample Rate"
