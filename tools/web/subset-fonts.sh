#!/usr/bin/env bash
# Cuts DejaVu Sans and DejaVu Sans Bold down to the characters the game can
# show, for the browser build, where every byte of a font is downloaded.
#
#   tools/web/subset-fonts.sh OUT_DIR [TEXT_FILE...]
#
# Kept: printable ASCII, Latin-1, the punctuation and symbols the interface
# uses (· — – … → ← ↑ ↓ × ° ≥ ≤ € and the like), U+FFFD, and every character
# found in the TEXT_FILEs (UTF-8, e.g. the game's strings). The fonts keep
# their names, so the game opens them as on the desktop. Prints the sizes,
# plain and gzipped, before and after.
#
# Environment: TG_FONT_DIR (default /usr/share/fonts/truetype/dejavu).
set -euo pipefail

if [[ $# -lt 1 || "$1" == -h || "$1" == --help ]]; then
  sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
  [[ $# -ge 1 ]] && exit 0
  exit 2
fi
out_dir="$1"; shift
font_dir="${TG_FONT_DIR:-/usr/share/fonts/truetype/dejavu}"
fonts=(DejaVuSans.ttf DejaVuSans-Bold.ttf)

# Debian's fonttools lives in Debian's python3, which need not be the first
# python3 on PATH; call its pyftsubset by path.
need=()
[[ -x /usr/bin/pyftsubset ]] || need+=(fonttools)
[[ -f "$font_dir/${fonts[0]}" || -n "${TG_FONT_DIR:-}" ]] || need+=(fonts-dejavu-core)
[[ ${#need[@]} -eq 0 ]] || "$(dirname "${BASH_SOURCE[0]}")/../install-deps.sh" "${need[@]}"
for f in "${fonts[@]}"; do
  [[ -f "$font_dir/$f" ]] || { echo "subset-fonts: no $font_dir/$f" >&2; exit 1; }
done
for t in "$@"; do
  [[ -r "$t" ]] || { echo "subset-fonts: cannot read $t" >&2; exit 1; }
done

unicodes=(
  U+0020-007E     # ASCII
  U+00A0-00FF     # Latin-1: accents, « », °, ×, ÷, ·, ±, ©, ...
  U+0152-0153 U+0160-0161 U+0178 U+017D-017E U+0192   # Œ œ Š š Ÿ Ž ž ƒ (cp1252)
  U+02C6 U+02DC   # ˆ ˜
  U+2010-2027     # dashes, curly quotes, daggers, •, …
  U+2030 U+2032-2033 U+2039-203A U+2044   # ‰ ′ ″ ‹ › ⁄
  U+20AC          # €
  U+2122          # ™
  U+2190-2195     # ← ↑ → ↓ ↔ ↕
  U+21BB          # ↻ (retry)
  U+2212 U+221E U+2248 U+2260 U+2264-2265   # − ∞ ≈ ≠ ≤ ≥
  U+25B2 U+25B6 U+25BC U+25C0   # ▲ ▶ ▼ ◀
  U+2605-2606     # ★ ☆
  U+2713 U+2715 U+2717   # ✓ ✕ ✗
  U+FFFD          # shown for anything missing
)

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
: >"$tmp/text.txt"
for t in "$@"; do cat "$t" >>"$tmp/text.txt"; done

mkdir -p "$out_dir"
gz_size() { gzip -9 -n -c "$1" | wc -c; }
printf '%-22s %10s %10s %10s %10s\n' font before before.gz after after.gz
for f in "${fonts[@]}"; do
  # Hinting stays (FreeType renders small sizes with it, as on the desktop);
  # glyph names and the maths table go (nothing reads them). Without a
  # shaper SDL_ttf kerns through FreeType's legacy 'kern' table, so that one
  # is kept; the layout tables are subset too rather than dropped, so a
  # build with a shaper would still kern the same.
  /usr/bin/pyftsubset "$font_dir/$f" \
    --unicodes="$(IFS=,; echo "${unicodes[*]}")" \
    --text-file="$tmp/text.txt" \
    --layout-features='*' --legacy-kern \
    --drop-tables+=FFTM,MATH \
    --name-IDs='*' --name-legacy --name-languages='*' \
    --notdef-outline --recalc-bounds \
    --no-glyph-names \
    --output-file="$out_dir/$f"
  printf '%-22s %10d %10d %10d %10d\n' "$f" \
    "$(wc -c <"$font_dir/$f")" "$(gz_size "$font_dir/$f")" \
    "$(wc -c <"$out_dir/$f")" "$(gz_size "$out_dir/$f")"
done

# Characters asked for that DejaVu doesn't draw would show as boxes; say so.
if [[ -s "$tmp/text.txt" ]]; then
  /usr/bin/python3 - "$out_dir/${fonts[0]}" "$tmp/text.txt" <<'PY'
import sys
from fontTools.ttLib import TTFont
cmap = TTFont(sys.argv[1]).getBestCmap()
text = open(sys.argv[2], encoding="utf-8").read()
missing = sorted({c for c in text if c.isprintable() and not c.isspace() and ord(c) not in cmap})
if missing:
    print("subset-fonts: not in DejaVu Sans: " + " ".join(f"{c} (U+{ord(c):04X})" for c in missing),
          file=sys.stderr)
PY
fi
