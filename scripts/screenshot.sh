#!/usr/bin/env bash
# Takes pictures of the main window under a virtual X display:
#   docs/screenshots/main-window.png        (start page)
#   docs/screenshots/main-window-ladder.png (ladder page)
#   docs/screenshots/main-window-hmi.png    (HMI page)
# and, through tools/pictures (velmora-pictures), the ladder page in its three operand displays
# (ladder-example-*.png, ladder-demo-*.png), the value entry over a timer
# (ladder-editvalor-timer.png), the copy-block dialog (copy-block-dialog.png), the panel's
# page and field dialogs (hmi-page-dialog.png, hmi-field-dialog.png), both pages of the
# general configuration (config-geral-*.png), the Projeto menu with its Import and Export
# entries (menu-projeto-importar-exportar.png), the replace dialog (replace-operand-dialog.png),
# the cross reference (cross-reference.png), the panel editor (hmi-editor.png) and the
# communication monitor after a few frames (communication-monitor.png), the port dialog
# (port-dialog.png), the erase window over an erase of the virtual controller
# (erase-window.png), the progress window of a transfer (transfer-progress.png), the print dialog's three
# pages (print-dialog-*.png), and page 1 of an example's ladder printout (print-ladder-page1.png,
# written by velmora-cli print and rendered by pdftoppm), and the symbol and
# recipe table windows over the example tabelas.vlp (symbol-table.png, recipe-table.png), the
# PID dialog (pid-dialog.png), the clock dialog (clock-dialog.png), the sharing table window
# (sharing-table.png), the ladder page while monitoring the virtual controller
# (ladder-monitoring.png) with the monitoring table beside it (monitoring-table.png), the
# ladder page with two operands forced (ladder-forcing.png) and the force table
# (force-table.png), the
# timers and counters window over the example temporizadores.vlp (timers-window.png), and
# the steps of the technician's guide docs/guide.md (guide-*.png: the new-project dialog, a
# rung being drawn, the stored logic, the link to the virtual controller), and the virtual
# controller's panel running maquina.vlp beside the ladder page monitoring it
# (plcsim-panel-monitoring.png).
# Needs a release build (make build-release) and xvfb, xauth and imagemagick (make deps).
set -euo pipefail
cd "$(dirname "$0")/.."
app=build/release/src/gui/velmora
pictures=build/release/tools/pictures/velmora-pictures
for program in "$app" "$pictures"; do
  [ -x "$program" ] || { echo "build first: make build-release" >&2; exit 1; }
done
out=docs/screenshots
mkdir -p "$out"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

shoot() {
  local page=$1 file=$2
  xvfb-run -a -s "-screen 0 1280x800x24" bash -c "
    '$app' --no-splash --home '$home' --page $page &
    pid=\$!
    sleep 3
    import -window root '$file'
    kill \$pid
  "
  echo "wrote $file"
}

shoot 0 "$out/main-window.png"
shoot 1 "$out/main-window-ladder.png"
shoot 3 "$out/main-window-hmi.png"

xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb "$pictures" "$out"

cli=build/release/src/cli/velmora-cli
"$cli" print data/examples/maquina.vlp --out "$home/maquina.pdf" --ladder --date 2026-01-15 \
  --lang data/ConfigIdiomas.txt --home "$home" >/dev/null
pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$home/maquina.pdf" "$out/print-ladder-page1"
echo "wrote $out/print-ladder-page1.png"
