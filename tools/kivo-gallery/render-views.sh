#!/usr/bin/env bash
# Renders view fixtures to PNG files in every form: English and Persian, light and dark, glass
# and plain, wide (1200x780) and narrow (420x780). Glass needs a real GL context: run it on a
# display, or under xvfb-run.
#   tools/kivo-gallery/render-views.sh OUT_DIR FIXTURE.json...
# KIVO_VIEW_SIZES, KIVO_VIEW_LANGUAGES, KIVO_VIEW_THEMES and KIVO_VIEW_FORMS narrow the set;
# KIVO_VIEW_ARGS adds options to every run (such as --check-drawn).
# Fails when any view fails to render or logs a QML warning.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
gallery=${KIVO_GALLERY:-$root/build/bin/kivo-gallery}
out=${1:?usage: render-views.sh OUT_DIR FIXTURE.json...}
shift
mkdir -p "$out"
status=0
for fixture in "$@"; do
  name=$(basename "$fixture" .json)
  for size in ${KIVO_VIEW_SIZES:-1200x780 420x780}; do
    for language in ${KIVO_VIEW_LANGUAGES:-en fa}; do
      for theme in ${KIVO_VIEW_THEMES:-light dark}; do
        for form in ${KIVO_VIEW_FORMS:-glass plain}; do
          png="$out/$name-$size-$language-$theme-$form.png"
          if ! "$gallery" --view "$fixture" --size "$size" --language "$language" --theme "$theme" \
              --form "$form" --png "$png" ${KIVO_VIEW_ARGS:-} >/dev/null; then
            echo "render-views: $png failed" >&2
            status=1
          fi
        done
      done
    done
  done
done
exit $status
