# The files an installed Velmora has, relative to its prefix (sourced by the tests).
#   installed_files APPSTREAM-ID
installed_files() {
    local id=$1
    printf '%s\n' \
        bin/velmora bin/velmora-cli bin/velmora-plcsim \
        share/velmora/ConfigIdiomas.txt share/velmora/Enderecos.txt \
        share/velmora/examples/ihm.vlp share/velmora/examples/maquina.vlp \
        share/velmora/examples/tabelas.vlp share/velmora/examples/temporizadores.vlp \
        share/velmora/examples/ihm.test share/velmora/examples/maquina.test \
        share/velmora/examples/tabelas.test share/velmora/examples/temporizadores.test \
        share/applications/velmora.desktop \
        "share/metainfo/$id.metainfo.xml" \
        share/mime/packages/velmora.xml \
        share/icons/hicolor/scalable/apps/velmora.svg \
        share/icons/hicolor/48x48/apps/velmora.png \
        share/icons/hicolor/256x256/apps/velmora.png
}

# Runs an installed velmora-cli with no start-up folder of the user's in the way.
#   installed_cli PREFIX HOME ARGS...
installed_cli() {
    local prefix=$1 home=$2
    shift 2
    env -u VELMORA_HOME -u XDG_DATA_HOME HOME="$home/user" "$prefix/bin/velmora-cli" "$@" \
        --home "$home"
}

# What every installed tree must do: the files are there, the CLI prints its version, and the
# commands take their data from the installed share/velmora (a memory map changed there is the
# one used), and velmora seeds a new start-up folder from it.
#   check_installed_tree PREFIX VERSION APPSTREAM-ID SCRATCH [SOURCE-DATA]
check_installed_tree() {
    local prefix=$1 version=$2 id=$3 scratch=$4 data=${5:-}
    local f out
    for f in $(installed_files "$id"); do
        [ -e "$prefix/$f" ] || fail "not installed: $f"
    done
    for f in velmora velmora-cli velmora-plcsim; do
        [ -x "$prefix/bin/$f" ] || fail "not a program: bin/$f"
    done
    if [ -n "$data" ]; then
        diff -r "$data" "$prefix/share/velmora" >/dev/null || fail "share/velmora differs from $data"
    fi
    echo "ok: every file is there"

    out=$("$prefix/bin/velmora-cli" --version) || fail "velmora-cli --version failed"
    [ "$out" = "velmora-cli $version" ] || fail "velmora-cli --version printed '$out'"
    out=$("$prefix/bin/velmora-plcsim" --version) || fail "velmora-plcsim --version failed"
    [ "$out" = "velmora-plcsim $version" ] || fail "velmora-plcsim --version printed '$out'"
    echo "ok: versions $version"

    # A command that needs the shipped language table, memory map and an example.
    mkdir -p "$scratch/home"
    out=$(installed_cli "$prefix" "$scratch/home" check "$prefix/share/velmora/examples/maquina.vlp") ||
        fail "velmora-cli check of the installed example failed: $out"
    [ -n "$out" ] || fail "velmora-cli check printed nothing"
    echo "ok: check of the installed example"

    # The example's ladder test passes with the installed data.
    out=$(installed_cli "$prefix" "$scratch/home" simulate "$prefix/share/velmora/examples/maquina.vlp" \
        --script "$prefix/share/velmora/examples/maquina.test") ||
        fail "velmora-cli simulate of the installed example failed: $out"
    case "$out" in
    *" passed, 0 failed") ;;
    *) fail "velmora-cli simulate printed '$out'" ;;
    esac
    echo "ok: the installed example passes its ladder test"

    # The memory map the commands read is the installed one: change it there and see.
    out=$(installed_cli "$prefix" "$scratch/home" address %I0.0) || fail "address failed: $out"
    [ "$out" = $'%I0.0\t01B0' ] || fail "address printed '$out'"
    sed -i 's/^ADDINPUT = [0-9A-Fa-f]*/ADDINPUT = 0200/' "$prefix/share/velmora/Enderecos.txt"
    out=$(installed_cli "$prefix" "$scratch/home" address %I0.0) || fail "address failed: $out"
    [ "$out" = $'%I0.0\t0200' ] || fail "the installed memory map is not the one read: '$out'"
    echo "ok: the installed memory map is read"

    # velmora seeds a new start-up folder from the installed data (the changed map comes along).
    local gui_home="$scratch/gui-home" pid i
    env -u VELMORA_HOME -u XDG_DATA_HOME HOME="$scratch/user" QT_QPA_PLATFORM=offscreen \
        "$prefix/bin/velmora" --no-splash --home "$gui_home" >"$scratch/velmora.log" 2>&1 &
    pid=$!
    for i in $(seq 1 300); do
        [ -f "$gui_home/examples/temporizadores.vlp" ] && [ -f "$gui_home/Enderecos.txt" ] && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    sleep 0.5
    kill $pid 2>/dev/null
    wait $pid 2>/dev/null
    [ -f "$gui_home/ConfigIdiomas.txt" ] || { cat "$scratch/velmora.log" >&2; fail "velmora did not seed its start-up folder"; }
    cmp -s "$gui_home/Enderecos.txt" "$prefix/share/velmora/Enderecos.txt" ||
        fail "the start-up folder was not seeded from the installed data"
    cmp -s "$gui_home/examples/maquina.vlp" "$prefix/share/velmora/examples/maquina.vlp" ||
        fail "the examples were not seeded from the installed data"
    [ -d "$gui_home/projetos" ] || fail "no projetos/ in the seeded start-up folder"
    echo "ok: velmora seeds its start-up folder from the installed data"
}
