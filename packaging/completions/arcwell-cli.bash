# bash completion for arcwell-cli: its commands, each command's options, ZIP archives where
# an archive is named, and files or entry names after it.

# The entry paths of the archive named on the line, for the names that extract, test and
# delete take.
_arcwell_cli_entries() {
    local archive=$1
    [[ -f $archive ]] || return
    local IFS=$'\n'
    COMPREPLY+=($(compgen -W "$(arcwell-cli list "$archive" 2>/dev/null)" -- "$cur"))
}

_arcwell_cli() {
    local cur prev words cword
    _init_completion || return
    if ((cword == 1)); then
        COMPREPLY=($(compgen -W "list extract test add delete fix --help --version" -- "$cur"))
        return
    fi
    local command=${words[1]} options
    case $command in
    list) options="-l -v -x -O --long --verbose --exclude --code-page" ;;
    extract) options="-j -o -n -p -P -x -O --junk-paths --overwrite --never-overwrite --stdout --password-stdin --exclude --code-page" ;;
    test) options="-P -x -O --password-stdin --exclude --code-page" ;;
    add) options="-r -p -u -P -Z -x -s -0 -1 -2 -3 -4 -5 -6 -7 -8 -9 --recurse --paths --update --password-stdin --zipcrypto --store --fast --best --exclude --split" ;;
    *) options="" ;;
    esac
    # A pattern follows -x, a size -s: nothing to complete.
    [[ $prev == -x || $prev == --exclude || $prev == -s || $prev == --split ]] && return
    if [[ $prev == -O || $prev == --code-page ]]; then
        COMPREPLY=($(compgen -W "auto CP437 CP850 CP852 CP866 CP932 CP936 CP949 CP950 CP1250 CP1251 CP1252 KOI8-R UTF-8" -- "$cur"))
        return
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    # Operands so far, options and -x patterns left out: the archive first, then the rest.
    local operands=() i piped=0
    for ((i = 2; i < cword; i++)); do
        case ${words[i]} in
        -x | --exclude | -O | --code-page | -s | --split) ((i++)) ;;  # their values are no operands
        --stdout | -[a-zA-Z]*p*) piped=1 ;;&
        -*) ;;
        *) operands+=("${words[i]}") ;;
        esac
    done
    if ((${#operands[@]} == 0)); then
        _filedir zip
        [[ $command == add ]] && _filedir
        return
    fi
    case $command in
    extract)
        # With -p no destination comes between the archive and the names.
        if ((${#operands[@]} == 1 && !piped)); then _filedir -d; else _arcwell_cli_entries "${operands[0]}"; fi ;;
    test | delete) _arcwell_cli_entries "${operands[0]}" ;;
    add) _filedir ;;
    esac
}
complete -F _arcwell_cli arcwell-cli
