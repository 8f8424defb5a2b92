#!/bin/sh
# Checks that every catalogue in i18n/ has a finished translation for every
# translatable text of the sources: lupdate brings a scratch copy up to date,
# lrelease compiles it, and each text still unfinished or empty is listed.
# Usage: catalogue_complete.sh LUPDATE LRELEASE SOURCE_DIR
set -u
lupdate=$1 lrelease=$2 src=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/corvane-i18n.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$src"/i18n/*.ts; do
    name=$(basename "$ts")
    # The copy stays in a folder next to the sources' own so its relative
    # locations read as they do in the real catalogue.
    mkdir -p "$work/i18n" && cp "$ts" "$work/i18n/$name" || exit 1
    if ! "$lupdate" -silent -no-obsolete -I "$src" "$src/app" "$src/qml" "$src/style" \
            -ts "$work/i18n/$name" >"$work/lupdate.log" 2>&1; then
        cat "$work/lupdate.log"
        echo "FAIL: lupdate could not update $name"
        status=1
        continue
    fi
    report=$("$lrelease" "$work/i18n/$name" -qm "$work/out.qm" 2>&1)
    echo "$name: $report"
    missing=$(awk 'BEGIN { RS = "</message>" }
        function text(s) {
            gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
            gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s); return s
        }
        {
            if (match($0, /<name>[^<]*<\/name>/))
                context = substr($0, RSTART + 6, RLENGTH - 13)
            if (!match($0, /<source>[^<]*<\/source>/)) next
            source = substr($0, RSTART + 8, RLENGTH - 17)
            if ($0 ~ /type="unfinished"/ || $0 ~ /<translation><\/translation>/ ||
                $0 ~ /<translation\/>/ || $0 ~ /<numerusform><\/numerusform>/ ||
                $0 ~ /<numerusform\/>/)
                printf "  %s: \"%s\"\n", context, text(source)
        }' "$work/i18n/$name")
    if [ -n "$missing" ]; then
        echo "FAIL: $name lacks translations of these texts (run lupdate on it and translate them):"
        echo "$missing"
        status=1
    elif ! printf '%s\n' "$report" | grep -q ' 0 unfinished)' ||
         printf '%s\n' "$report" | grep -q 'untranslated'; then
        echo "FAIL: lrelease reports unfinished or untranslated texts in $name"
        status=1
    fi
done
exit $status
