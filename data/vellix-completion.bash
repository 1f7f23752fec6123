# bash completion for vellix                               -*- shell-script -*-
#
# The options where a command starts and those of its command further on; .pdb
# and .vlx files where a database or a description is expected (and .png or
# .bmp where a picture is written); a folder after --export FILE.pdb. Needs
# nothing but bash, so it also works where the bash-completion package is not
# loaded.

# Fills COMPREPLY with the files whose names match the extended glob pattern, and
# the folders, that start with the word being completed.
_vellix_files() {
    local cur=${COMP_WORDS[COMP_CWORD]} extglob
    extglob=$(shopt -p extglob)
    shopt -s extglob
    mapfile -t COMPREPLY < <(
        compgen -f -X "!$1" -- "$cur"
        compgen -d -- "$cur"
    )
    eval "$extglob"
    compopt -o filenames 2>/dev/null
}

# Fills COMPREPLY with those of the options given that the command line does
# not hold yet from word $1 on.
_vellix_options_left() {
    local first=$1 option i offered=
    shift
    for option in "$@"; do
        for ((i = first; i < COMP_CWORD; i++)); do
            [ "${COMP_WORDS[i]}" = "$option" ] && continue 2
        done
        offered+=" $option"
    done
    mapfile -t COMPREPLY < <(compgen -W "$offered" -- "${COMP_WORDS[COMP_CWORD]}")
}

_vellix() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local pdb='*.[pP][dD][bB]' vlx='*.[vV][lL][xX]'
    COMPREPLY=()
    if [ "$COMP_CWORD" -eq 1 ]; then
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W '--dump --export --check --picture --screenshot
                --help -h --version' -- "$cur")
        else
            _vellix_files "@($pdb|$vlx)"
        fi
        return
    fi
    case ${COMP_WORDS[1]} in
    --dump)
        [ "$COMP_CWORD" -eq 2 ] && _vellix_files "$pdb"
        ;;
    --check)
        _vellix_files "$pdb"
        ;;
    --export)
        case $COMP_CWORD in
        2) _vellix_files "$pdb" ;;
        3)
            mapfile -t COMPREPLY < <(compgen -d -- "$cur")
            compopt -o filenames 2>/dev/null
            ;;
        4 | 5) _vellix_options_left 4 --force --utf8 ;;
        esac
        ;;
    --picture)
        case $COMP_CWORD in
        2) _vellix_files '*' ;;
        3) _vellix_files '*.[bB][mM][pP]' ;;
        *)
            case $prev in
            --method)
                mapfile -t COMPREPLY < <(compgen -W 'threshold floyd atkinson ordered' -- "$cur")
                ;;
            --size | --level | --brightness | --contrast | --gamma) ;;
            *) _vellix_options_left 4 --size --method --level --brightness --contrast --gamma \
                --invert ;;
            esac
            ;;
        esac
        ;;
    --screenshot)
        case $COMP_CWORD in
        2) _vellix_files '*.[pP][nN][gG]' ;;
        3) _vellix_files "$pdb" ;;
        esac
        ;;
    esac
} &&
    complete -F _vellix vellix
