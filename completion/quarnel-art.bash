# Bash completion for quarnel-art: the subcommands, each one's options, the
# values those options take, and file names filtered to what a subcommand
# reads or writes. zsh uses the same through its bash completion support
# (completion/_quarnel-art).
#
# Written in the shell subset that zsh's bashcompinit also runs: no shopt,
# no ${x,,}, case patterns instead of extended globs.

_quarnel_art_subcommands='import export render board info check show'

# Options that every subcommand takes, and those of the subcommands that
# read a window of art out of a file.
_quarnel_art_everywhere='-h --help --strict -q --quiet'
_quarnel_art_decoding='--format --width --encoding --tab-stops --palette'
_quarnel_art_window='--row --col --window --nul-as-blank --ice'

# The options of a subcommand; with none, those before the subcommand.
_quarnel_art_options_of() {
  local reading="$_quarnel_art_everywhere $_quarnel_art_decoding $_quarnel_art_window"
  case $1 in
    import) echo "$reading -o --output --watch" ;;
    export) echo "$_quarnel_art_everywhere $_quarnel_art_decoding --to -o --output --title --author --group --ice" ;;
    render) echo "$reading -o --output --nine --no-nine --font --whole" ;;
    board) echo "$reading --name --no-compress -o --output --watch" ;;
    info) echo "$reading" ;;
    check) echo "$reading -o --output --watch" ;;
    show) echo "$reading --whole" ;;
    *) echo "$_quarnel_art_everywhere --version" ;;
  esac
}

# What may follow an option of a subcommand: prints the words to offer and
# succeeds when the option takes a value (an empty list for free text or a
# number); fails for a flag, after which files follow.
_quarnel_art_values_of() {
  case $2 in
    --to) echo 'ans bin xb' ;;
    --format) echo 'ans bin xb bsv adf idf pcb tnd brd' ;;
    --encoding) echo 'cp437 utf-8' ;;
    --window) echo 'auto' ;;
    --palette) echo 'nearest keep' ;;
    --font) echo 'font names' ;;
    --ice)
      # export marks its output as iCE colours with a plain flag; the
      # readers take what to do with bright backgrounds.
      [ "$1" = export ] && return 1
      echo 'flatten'
      ;;
    --row | --col | --width | --name | --title | --author | --group) ;;
    -o | --output) ;;
    *) return 1 ;;
  esac
  return 0
}

# The fonts render draws in, by the SAUCE names it takes: they hold blanks,
# so each is offered quoted for the shell.
_quarnel_art_font_names='IBM VGA
IBM VGA 437
IBM VGA50
IBM VGA50 437
IBM VGA 737
IBM VGA 775
IBM VGA 850
IBM VGA 852
IBM VGA 855
IBM VGA50 855
IBM VGA 857
IBM VGA 860
IBM VGA 861
IBM VGA 862
IBM VGA 863
IBM VGA 865
IBM VGA 866
IBM VGA 869
Amiga Topaz 1
Amiga Topaz 1+
Amiga Topaz 2
Amiga Topaz 2+
Amiga MicroKnight
Amiga MicroKnight+
Amiga mOsOul
Amiga P0T-NOoDLE'

_quarnel_art_fonts() {
  local prefix=$1 typed=$2 name
  typed=${typed#[\"\']}
  typed=${typed//\\ / }
  while IFS= read -r name; do
    case $name in "$typed"*) COMPREPLY+=("$prefix$(printf '%q' "$name")") ;; esac
  done <<EOF
$_quarnel_art_font_names
EOF
}

# Whether a file name ends in an extension of the art a subcommand reads.
_quarnel_art_is_art() {
  case $1 in
    *.[aA][nN][sS] | *.[aA][sS][cC] | *.[tT][xX][tT] | *.[nN][fF][oO] | *.[dD][iI][zZ] | *.[bB][iI][nN] | \
      *.[xX][bB] | *.[bB][sS][vV] | *.[aA][dD][fF] | *.[iI][dD][fF] | *.[pP][cC][bB] | *.[tT][nN][dD] | \
      *.[bB][rR][dD]) return 0 ;;
  esac
  return 1
}

# Whether a file name ends in an extension a subcommand writes with -o.
_quarnel_art_is_output() {
  case $1 in
    import) case $2 in *.[bB][sS][vV]) return 0 ;; esac ;;
    export) case $2 in *.[aA][nN][sS] | *.[bB][iI][nN] | *.[xX][bB]) return 0 ;; esac ;;
    render | check) case $2 in *.[pP][nN][gG]) return 0 ;; esac ;;
    board) case $2 in *.[bB][rR][dD]) return 0 ;; esac ;;
  esac
  return 1
}

# Folders and the files that pass the test given ("art" or "output"),
# starting with the word typed so far. Art under a name of its own is still
# reachable: when no art file starts with the word, every file that does
# is offered.
_quarnel_art_files() {
  local kind=$1 subcommand=$2 word=$3 name found=${#COMPREPLY[@]}
  if type compopt >/dev/null 2>&1; then compopt -o filenames 2>/dev/null; fi
  while IFS= read -r name; do
    if [ -d "$name" ]; then
      COMPREPLY+=("$name")
    elif [ "$kind" = art ] && _quarnel_art_is_art "$name"; then
      COMPREPLY+=("$name")
    elif [ "$kind" = output ] && _quarnel_art_is_output "$subcommand" "$name"; then
      COMPREPLY+=("$name")
    fi
  done <<EOF
$(compgen -f -- "$word")
EOF
  if [ "$kind" = art ] && [ "${#COMPREPLY[@]}" -eq "$found" ]; then
    while IFS= read -r name; do
      [ -n "$name" ] && COMPREPLY+=("$name")
    done <<EOF
$(compgen -f -- "$word")
EOF
  fi
}

_quarnel_art() {
  COMPREPLY=()
  local word=${COMP_WORDS[COMP_CWORD]}
  local option=''
  [ "$COMP_CWORD" -ge 1 ] && option=${COMP_WORDS[COMP_CWORD - 1]}
  # --option=value: bash splits the words at the "=" unless COMP_WORDBREAKS
  # lacks it, when the value comes back with its option in front.
  local prefix=''
  if [ "$word" = '=' ]; then
    word=''
  elif [ "$option" = '=' ] && [ "$COMP_CWORD" -ge 2 ]; then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  else
    case $word in
      --*=*)
        option=${word%%=*}
        prefix="$option="
        word=${word#*=}
        ;;
    esac
  fi

  # The subcommand is the first word that is neither an option nor the
  # value of one; after "--" every word is a file.
  local subcommand='' files_only='' i=1 earlier
  while [ "$i" -lt "$COMP_CWORD" ]; do
    earlier=${COMP_WORDS[i]}
    if [ "$earlier" = '--' ]; then
      files_only=yes
    elif [ -z "$subcommand" ]; then
      case " $_quarnel_art_subcommands " in *" $earlier "*) subcommand=$earlier ;; esac
    fi
    i=$((i + 1))
  done

  local values
  if [ -z "$files_only" ] && values=$(_quarnel_art_values_of "$subcommand" "$option"); then
    case $option in
      -o | --output) _quarnel_art_files output "$subcommand" "$word" ;;
      --font) _quarnel_art_fonts "$prefix" "$word" ;;
      *) COMPREPLY=($(compgen -P "$prefix" -W "$values" -- "$word")) ;;
    esac
    return 0
  fi
  if [ -z "$files_only" ]; then
    case $word in
      -*)
        COMPREPLY=($(compgen -W "$(_quarnel_art_options_of "$subcommand")" -- "$word"))
        return 0
        ;;
    esac
  fi
  if [ -z "$subcommand" ]; then
    COMPREPLY=($(compgen -W "$_quarnel_art_subcommands" -- "$word"))
  else
    _quarnel_art_files art "$subcommand" "$word"
  fi
  return 0
}

complete -F _quarnel_art quarnel-art
