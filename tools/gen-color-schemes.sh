#!/usr/bin/env bash
# Regenerates app/theme/colorschemes.inc: the Material 3 tonal-spot light and dark schemes of the seed
# colour, computed by the npm package @material/material-color-utilities, installed into a throw-away
# folder. Run it by hand when the seed or the package changes and commit the output; the build never
# needs Node.
set -euo pipefail
cd "$(dirname "$0")/.."

version=0.3.0
out=app/theme/colorschemes.inc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm install --silent --no-audit --no-fund --no-save --ignore-scripts \
    "@material/material-color-utilities@$version" >/dev/null)
node tools/gen-color-schemes.mjs "$work/node_modules/@material/material-color-utilities" "$version" >"$out.tmp"
mv "$out.tmp" "$out"
echo "Wrote $out"
