#!/usr/bin/env bash
# Rebuilds the PNG glyphs of resources/glyfy/ from tools/glyfy.cpp.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -O1 -fPIC "$root/tools/glyfy.cpp" -o "$tmp/glyfy" $(pkg-config --cflags --libs Qt6Gui)
"$tmp/glyfy" "$root/resources/glyfy"
