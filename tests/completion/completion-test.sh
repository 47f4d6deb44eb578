#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of the Norvik programs over a table of command lines: what Tab offers at
# each place, with bash-completion's helpers loaded and without them. The ports come from a
# stand-in norvik-cli whose "ports" lists COM1 as the device's COM name too.
# Usage: completion-test.sh COMPLETION_FILE
set -uo pipefail
completion=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/files" "$work/bin"
cd "$work/files" || exit 1
mkdir sub
touch a.nvk b.NVN c.csv d.pdf e.txt f.yaml
cat > "$work/bin/norvik-cli" <<'STUB'
#!/bin/sh
[ "$1" = ports ] || exit 1
printf '/dev/ttyS0\tCOM1\tserial8250\n'
printf '/dev/ttyUSB0\tQinHeng Electronics USB Serial (1a86:7523)\t/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0\n'
printf 'sim\tbuilt-in virtual radio (demonstration channel plan)\n'
STUB
chmod +x "$work/bin/norvik-cli"
for program in norvik norvik-nav norvik-sim; do ln -s norvik-cli "$work/bin/$program"; done

# LINE|EXPECTED (the offered words, sorted, separated by blanks); the line ends where Tab is
# pressed.
cases=(
    "norvik-cli write --port |/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0 /dev/ttyS0 /dev/ttyUSB0 COM1 COM2 COM3 COM4 sim"
    "norvik-cli write --port=s|sim"
    "norvik-cli write --port=COM|COM1 COM2 COM3 COM4"
    "norvik-cli clone --from sim --to /dev/ttyU|/dev/ttyUSB0"
    "norvik-cli dump |a.nvk b.NVN f.yaml sub"
    "norvik-cli --model nav dump |a.nvk b.NVN f.yaml sub"
    "norvik-cli diff a.nvk |a.nvk b.NVN f.yaml sub"
    "norvik-cli write --port=/dev/ttyUSB0 |a.nvk b.NVN f.yaml sub"
    "norvik-cli import-csv |c.csv sub"
    "norvik-cli import-csv c.csv --into |a.nvk b.NVN sub"
    "norvik-cli export-csv a.nvk -o |c.csv sub"
    "norvik-cli report a.nvk -o |d.pdf sub"
    "norvik-cli read --port sim -o |a.nvk b.NVN sub"
    "norvik-cli apply |a.nvk b.NVN c.csv d.pdf e.txt f.yaml sub"
    "norvik-cli send-entry |2 3 4 5"
    "norvik-cli send-entry --port sim |2 3 4 5"
    "norvik-cli send-entry 3 |a.nvk b.NVN f.yaml sub"
    "norvik-cli send-entry --port=sim 3 |a.nvk b.NVN f.yaml sub"
    "norvik-cli check-port --port |/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0 /dev/ttyS0 /dev/ttyUSB0 COM1 COM2 COM3 COM4 sim"
    "norvik-cli check-port --port sim --r|--report"
    "norvik-cli check-port --port sim --report |a.nvk b.NVN c.csv d.pdf e.txt f.yaml sub"
    "norvik-cli check-port --port sim |"
    "norvik-cli che|check-port"
    "norvik-cli write --roster |c.csv sub"
    "norvik-cli write --roster c.csv --dr|--dry-run"
    "norvik-cli write --roster c.csv --only-failed |c.csv sub"
    "norvik-cli write --roster=c.csv --allow|--allow-duplicate-ids"
    "norvik-cli write --roster c.csv |a.nvk b.NVN f.yaml sub"
    "norvik-cli clone --from sim --to COM1 --log |c.csv sub"
    "norvik-cli lo|log"
    "norvik-cli log --i|--id"
    "norvik-cli log --port |/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0 /dev/ttyS0 /dev/ttyUSB0 COM1 COM2 COM3 COM4 sim"
    "norvik-cli log --id 2001 |"
    "norvik-cli --model |nav norvik"
    "norvik-cli --lang=z|zh"
    "norvik-cli di|diff"
    "norvik-cli ex|export-csv export-plan"
    "norvik-cli apply-plan |f.yaml sub"
    "norvik-cli apply-plan f.yaml --into |a.nvk b.NVN sub"
    "norvik-cli apply-plan f.yaml --|--help --into --keep-channels --lang --model --new --quiet"
    "norvik-cli export-plan |a.nvk b.NVN f.yaml sub"
    "norvik-cli export-plan a.nvk -o |f.yaml sub"
    "norvik-cli write --port sim --sim-image |a.nvk b.NVN f.yaml sub"
    "norvik-cli import-csv c.csv --st|--strict"
    "norvik-cli import-csv c.csv --enc|--encoding"
    "norvik-cli apply t.txt --encoding G|GB18030 GBK"
    "norvik-cli dump -|-"
    "norvik-cli export-csv a.nvk -o -|-"
    "norvik |a.nvk sub"
    "norvik-nav |b.NVN sub"
    "norvik --print-to-pdf |d.pdf sub"
    "norvik-nav --print-to-pdf out.pdf |b.NVN sub"
    "norvik --ver|--version"
    "norvik-sim --model |nav norvik"
    "norvik-sim --image |a.nvk b.NVN sub"
    "norvik-sim --fa|--fault"
    "norvik-sim --fault no-|no-ack= no-final-ack no-h= no-ident"
)

# COMP_WORDS as bash makes them: blanks separate words, and "=" is a word of its own.
split_line() {
    local line=$1 word
    words=()
    for word in $line; do
        while [[ $word == *=* ]]; do
            [[ -n ${word%%=*} ]] && words+=("${word%%=*}")
            words+=("=")
            word=${word#*=}
        done
        [[ -n $word ]] && words+=("$word")
    done
    [[ $line == *" " || $line == *"=" ]] && words+=("")
}

run_cases() {
    local mode=$1 failed=0 entry line expected got
    for entry in "${cases[@]}"; do
        line=${entry%%|*}
        expected=${entry#*|}
        split_line "$line"
        COMP_WORDS=("${words[@]}")
        COMP_WORDS[0]="$work/bin/${words[0]}"
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE="$work/bin/$line"
        COMP_POINT=${#COMP_LINE}
        COMPREPLY=()
        local spec
        spec=$(complete -p "${words[0]}")
        local function=${spec#*-F }
        function=${function%% *}
        "$function" "${words[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        got=$(printf '%s\n' "${COMPREPLY[@]}" | sed 's:/$::' | sort -u | tr '\n' ' ')
        got=${got% }
        if [[ $got != "$expected" ]]; then
            echo "FAIL ($mode): '$line'"
            echo "   expected: $expected"
            echo "   offered:  $got"
            failed=1
        fi
    done
    return $failed
}

status=0
# Without bash-completion: the completion's own word splitting.
(
    source "$completion" || exit 1
    run_cases "plain bash"
) || status=1
# With bash-completion's helpers, as an interactive shell of a desktop has them.
if [ -f /usr/share/bash-completion/bash_completion ]; then
    (
        source /usr/share/bash-completion/bash_completion >/dev/null 2>&1
        source "$completion" || exit 1
        run_cases "bash-completion"
    ) || status=1
else
    echo "bash-completion is not installed: its half of the cases was skipped (scripts/setup test)"
fi
[ "$status" -eq 0 ] && echo "${#cases[@]} command lines complete as expected, in both ways"
exit $status
