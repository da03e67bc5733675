#!/usr/bin/env bash
# The bash completion files of both programs, sourced as bash-completion sources them: each
# registers its program, completes commands and options, and offers every option the
# program's own --help lists.
# usage: CompletionTest.sh COMPLETION_FOLDER PROGRAMS_FOLDER
set -u
folder=$1
programs=$2
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The completions of the words given, the last one being completed, one per line.
complete_words() {
  local program=$1
  shift
  bash -c 'source "$1" || exit 1
    function=$(complete -p "$2" | sed -n "s/.* -F \([^ ]*\) .*/\1/p")
    shift 2
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    "$function"
    printf "%s\n" "${COMPREPLY[@]}"' completion "$folder/$program" "$program" "$program" "$@"
}

expect() {
  local expected=$1
  shift
  local got
  got=$(complete_words "$@" | tr '\n' ' ')
  [ "$got" = "$expected " ] || fail "completing '$*': got '$got', expected '$expected'"
}

for program in yanuva-host zuvararu-server; do
  bash -c 'source "$1" && complete -p "$2" >/dev/null' completion "$folder/$program" "$program" ||
    fail "$program: no completion registered"
done

# Named cases: what is typed, then what completion offers.
expect "--protocol" yanuva-host --pro
expect "--report-pdf --report-jpeg" yanuva-host --user ana --rep
expect "" yanuva-host --module ''
expect "serve" zuvararu-server ser
expect "remove" zuvararu-server user re
expect "--max-connections --max-connections-per-address" zuvararu-server serve --max-c
expect "--database --to --help" zuvararu-server backup --
expect "--demo" zuvararu-server init --database sqlite:x --de

# The options a help lists: each word --name followed by a space, a comma or the line's end.
help_options() { grep -oE -- '--[a-z][a-z-]*( |,|$)' | tr -d ' ,' | sort -u; }

# Every option of the help is offered somewhere.
offered=$(complete_words yanuva-host '')
for option in $(QT_QPA_PLATFORM=offscreen "$programs/yanuva-host" --help | help_options); do
  grep -qx -- "$option" <<<"$offered" || fail "yanuva-host: $option is not completed"
done
offered=$(for command in '' init 'user add' backup restore serve; do
  complete_words zuvararu-server $command --
done)
for option in $("$programs/zuvararu-server" --help 2>&1 | help_options); do
  grep -qx -- "$option" <<<"$offered" || fail "zuvararu-server: $option is not completed"
done

[ "$failures" -eq 0 ] || exit 1
echo "completion: all cases passed"
