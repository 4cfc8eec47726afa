# bash completion V2 for {{header_program}} -*- shell-script -*-

# Every completion request asks the program itself, through its hidden
# request command, for the candidates of the word under the cursor and for
# a directive that says what to do with them.

__{{program}}_debug()
{
    if [[ -n ${BASH_COMP_DEBUG_FILE-} ]]; then
        echo "$*" >> "${BASH_COMP_DEBUG_FILE}"
    fi
}

# Fills cur, prev, words and cword like bash-completion's _init_completion
# -n "=:" does, for shells where that package is not loaded: the line up to
# the cursor is split at blanks outside quotes, so that "=" and ":" stay
# inside their words. The words keep their quotes, as they were typed.
__{{program}}_init_completion()
{
    local line=${COMP_LINE:0:COMP_POINT} char word="" quote="" dollar=0 i
    COMPREPLY=()
    words=()
    for ((i = 0; i < ${#line}; i++)); do
        char=${line:i:1}
        if [[ -n ${quote} ]]; then
            word+=${char}
            if [[ ${char} == "\\" && ${quote} != "'" ]]; then
                word+=${line:i+1:1}
                ((i++))
            elif [[ ${char} == "${quote: -1}" ]]; then
                quote=""
            fi
        elif [[ ${char} == [[:blank:]] ]]; then
            if [[ -n ${word} ]]; then
                words+=("${word}")
                word=""
            fi
        else
            word+=${char}
            if [[ ${char} == "\\" ]]; then
                word+=${line:i+1:1}
                ((i++))
            elif [[ ${char} == "'" ]] && ((dollar)); then
                quote="\$'"
            elif [[ ${char} == [\"\'] ]]; then
                quote=${char}
            fi
        fi
        # Only an unquoted, unescaped "$" makes the next "'" open $'...'.
        dollar=0
        if [[ -z ${quote} && ${char} == "$" ]]; then
            dollar=1
        fi
    done
    # The word under the cursor, empty after a blank.
    words+=("${word}")
    cword=$((${#words[@]} - 1))
    cur=${word}
    prev=${words[cword-1]-}
}

# Sets dequoted to a word of the command line as the program would receive
# it: quotes removed, backslash escapes resolved. Nothing in it is expanded
# or run: $(...), `...`, $name and patterns stay as they were typed. Sets
# openQuote to the quote still open at the word's end, if any, for a word
# typed up to the cursor.
__{{program}}_dequote()
{
    local word=$1 char next ansi="" i
    dequoted=""
    openQuote=""
    for ((i = 0; i < ${#word}; i++)); do
        char=${word:i:1}
        next=${word:i+1:1}
        case ${openQuote} in
        "'")
            if [[ ${char} == "'" ]]; then
                openQuote=""
            else
                dequoted+=${char}
            fi
            ;;
        "\$'")
            if [[ ${char} == "\\" ]]; then
                ansi+=${char}${next}
                ((i++))
            elif [[ ${char} == "'" ]]; then
                __{{program}}_ansi_c_escapes
                openQuote=""
            else
                ansi+=${char}
            fi
            ;;
        '"')
            if [[ ${char} == '"' ]]; then
                openQuote=""
            elif [[ ${char} == "\\" && ${next} == [\$\`\"\\] ]]; then
                dequoted+=${next}
                ((i++))
            elif [[ ${char} == "\\" && ${next} == $'\n' ]]; then
                ((i++))
            else
                dequoted+=${char}
            fi
            ;;
        *)
            if [[ ${char} == "\\" ]]; then
                [[ ${next} == $'\n' ]] || dequoted+=${next}
                ((i++))
            elif [[ ${char} == [\"\'] ]]; then
                openQuote=${char}
            elif [[ ${char} == "$" && ${next} == "'" ]]; then
                openQuote="\$'"
                ((i++))
            elif [[ ${char} == "$" && ${next} == '"' ]]; then
                openQuote='"'
                ((i++))
            else
                dequoted+=${char}
            fi
            ;;
        esac
    done
    __{{program}}_ansi_c_escapes
}

# Appends the text of a $'...' word part, collected in ansi, to dequoted.
__{{program}}_ansi_c_escapes()
{
    if [[ -n ${ansi} ]]; then
        # printf resolves the escapes of $'...' in its format; it expands
        # nothing, and a "%" is doubled to stay text.
        # shellcheck disable=SC2059
        printf -v ansi -- "${ansi//%/%%}"
        dequoted+=${ansi}
        ansi=""
    fi
}

# Asks the program for the candidates. Sets out and directive.
__{{program}}_get_completion_results()
{
    local program lastChar typed requestComp word dequoted openQuote
    local -a args=()

    # The words as the program would receive them. A leading ~ of the
    # program is expanded here, as the shell would.
    if [[ ${words[0]} == \~/* ]]; then
        __{{program}}_dequote "${words[0]#\~/}"
        program=${HOME}/${dequoted}
    else
        __{{program}}_dequote "${words[0]}"
        program=${dequoted}
    fi
    # The words before the cursor's word, then the word to complete.
    for word in "${words[@]:1:cword-1}"; do
        __{{program}}_dequote "${word}"
        args+=("${dequoted}")
    done
    typed=${COMP_LINE:0:COMP_POINT}
    lastChar=${typed: -1}
    if [[ -n ${cur} ]]; then
        args+=("${curValue}")
    elif [[ ${lastChar} != "=" ]]; then
        # The cursor stands after a space: an empty word is completed.
        __{{program}}_debug "Adding an empty last argument"
        args+=("")
    fi

    # Every word is quoted, so eval only splits the line again and never
    # runs what the user typed.
    printf -v requestComp '%q {{request}}' "${program}"
    for word in "${args[@]}"; do
        printf -v requestComp '%s %q' "${requestComp}" "${word}"
    done
    __{{program}}_debug "Calling ${requestComp}"
    out=$(eval "${requestComp}" 2>/dev/null)

    # The last line is ":" and the directive; every line before it is a
    # candidate.
    local lastLine=${out##*$'\n'}
    if [[ ${lastLine} == :* ]]; then
        directive=${lastLine#:}
        if [[ ${out} == *$'\n'* ]]; then
            out=${out%$'\n'*}
        else
            out=""
        fi
    else
        directive=0
    fi
    if [[ ! ${directive} =~ ^[0-9]+$ ]]; then
        directive=0
    fi
    __{{program}}_debug "The completion directive is: ${directive}"
    __{{program}}_debug "The completions are: ${out}"
}

__{{program}}_process_completion_results()
{
    local shellCompDirectiveError=1
    local shellCompDirectiveNoSpace=2
    local shellCompDirectiveNoFileComp=4
    local shellCompDirectiveFilterFileExt=8
    local shellCompDirectiveFilterDirs=16

    if (((directive & shellCompDirectiveError) != 0)); then
        __{{program}}_debug "Received the error directive: offering nothing"
        # Without this, readline would offer file names in place of nothing.
        if [[ $(type -t compopt) == builtin ]]; then
            compopt +o default
        fi
        return
    fi

    if [[ $(type -t compopt) == builtin ]]; then
        if (((directive & shellCompDirectiveNoSpace) != 0)); then
            __{{program}}_debug "Activating no space"
            compopt -o nospace
        fi
        if (((directive & shellCompDirectiveNoFileComp) != 0)); then
            __{{program}}_debug "Activating no file completion"
            compopt +o default
        fi
    fi

    local line
    local -a completions=() activeHelp=()
    while IFS='' read -r line; do
        if [[ ${line} == "_activeHelp_ "* ]]; then
            line=${line#"_activeHelp_ "}
            if [[ -n ${line} ]]; then
                activeHelp+=("${line}")
            fi
        elif [[ -n ${line} ]]; then
            completions+=("${line}")
        fi
    done <<<"${out}"

    if (((directive & shellCompDirectiveFilterFileExt) != 0)); then
        local filter=""
        for line in "${completions[@]}"; do
            filter+="${line}|"
        done
        __{{program}}_debug "File filtering command: _filedir ${filter}"
        __{{program}}_filedir "${filter}"
    elif (((directive & shellCompDirectiveFilterDirs) != 0)); then
        local subdir=${completions[0]-}
        if [[ -n ${subdir} ]]; then
            __{{program}}_debug "Listing directories in ${subdir}"
            pushd "${subdir}" >/dev/null 2>&1 && __{{program}}_filedir -d && popd >/dev/null 2>&1 || return
        else
            __{{program}}_debug "Listing directories in ."
            __{{program}}_filedir -d
        fi
    else
        __{{program}}_offer_completions
    fi

    __{{program}}_trim_word_breaks

    if ((${#activeHelp[@]} != 0)); then
        printf '\n'
        printf '%s\n' "${activeHelp[@]}"
        printf '\n'
        # The help pushed the prompt away: show it and the typed line again.
        printf '%s' "${PS1@P}${COMP_LINE}"
    fi
}

# bash-completion's _filedir, or a plain stand-in without it: folders, and
# with a pattern "a|b|" the files ending in .a or .b.
__{{program}}_filedir()
{
    if declare -F _filedir >/dev/null 2>&1; then
        _filedir "$@"
        return
    fi
    local pattern=${1-}
    if [[ ${pattern} == -d ]]; then
        mapfile -t COMPREPLY < <(compgen -d -- "${curValue}")
    else
        pattern=${pattern%|}
        local extglob
        extglob=$(shopt -p extglob)
        shopt -s extglob
        mapfile -t COMPREPLY < <(
            compgen -d -- "${curValue}"
            compgen -f -X "!*.@(${pattern})" -- "${curValue}"
        )
        eval "${extglob}"
    fi
    if [[ $(type -t compopt) == builtin ]]; then
        compopt -o filenames
    fi
}

# Sets reply to a word for readline to put in place of the typed one:
# inside a quote the user opened as it is, elsewhere escaped for the shell
# when it holds a character the shell would read.
__{{program}}_reply_word()
{
    reply=$1
    if [[ -z ${curQuote} && ${reply} == *[^[:alnum:]._/:=@%+,-]* ]]; then
        printf -v reply '%q' "${reply}"
    fi
}

__{{program}}_offer_completions()
{
    local comp word desc reply flagPrefix="" matchWord=${curValue}
    local -a matches=()

    # For --flag=value only the value is completed.
    if [[ ${curValue} == -*=* ]]; then
        flagPrefix=${curValue%%=*}=
        matchWord=${curValue#*=}
    fi

    if [[ ${COMP_TYPE-} == 37 || ${COMP_TYPE-} == 42 ]]; then
        # Menu completion and insert-all put the words into the line, so
        # they carry no description.
        for comp in "${completions[@]}"; do
            comp=${comp%%$'\t'*}
            if [[ ${comp} == "${matchWord}"* ]]; then
                __{{program}}_reply_word "${flagPrefix}${comp}"
                COMPREPLY+=("${reply}")
            fi
        done
        return
    fi

    local hasDescriptions=0
    for comp in "${completions[@]}"; do
        if [[ ${comp} == *$'\t'* ]]; then
            hasDescriptions=1
            break
        fi
    done

    if ((hasDescriptions == 0)); then
        # The words are quoted because compgen expands its word list.
        local quoted=""
        for comp in "${completions[@]}"; do
            printf -v quoted '%s %q' "${quoted}" "${comp}"
        done
        while IFS='' read -r comp; do
            if [[ -n ${comp} ]]; then
                __{{program}}_reply_word "${flagPrefix}${comp}"
                COMPREPLY+=("${reply}")
            fi
        done < <(compgen -W "${quoted}" -- "${matchWord}")
        return
    fi

    for comp in "${completions[@]}"; do
        if [[ ${comp%%$'\t'*} == "${matchWord}"* ]]; then
            matches+=("${comp}")
        fi
    done

    if ((${#matches[@]} == 1)); then
        __{{program}}_reply_word "${flagPrefix}${matches[0]%%$'\t'*}"
        COMPREPLY=("${reply}")
        return
    fi

    local longest=0
    for comp in "${matches[@]}"; do
        word=${comp%%$'\t'*}
        if ((${#word} > longest)); then
            longest=${#word}
        fi
    done

    local columns=${COLUMNS:-80} room
    for comp in "${matches[@]}"; do
        word=${flagPrefix}${comp%%$'\t'*}
        desc=""
        if [[ ${comp} == *$'\t'* ]]; then
            desc=${comp#*$'\t'}
        fi
        if [[ -z ${desc} ]]; then
            COMPREPLY+=("${word}")
            continue
        fi
        # Two spaces and the parentheses take four columns.
        room=$((columns - longest - ${#flagPrefix} - 4))
        if ((room < 9)); then
            room=$((columns - ${#word} - 4))
        else
            printf -v word '%-*s' "$((longest + ${#flagPrefix}))" "${word}"
        fi
        if ((room <= 0)); then
            COMPREPLY+=("${word}")
            continue
        fi
        if ((${#desc} > room)); then
            desc="${desc:0:room-1}…"
        fi
        COMPREPLY+=("${word}  (${desc})")
    done
}

# Readline replaces only the part of the word after the last word-break
# character, so the replies must not repeat what comes before it.
__{{program}}_trim_word_breaks()
{
    local breaks="" char
    # Inside an open quote readline's word starts after the quote, and no
    # character in it breaks the word.
    if [[ -n ${curQuote} ]]; then
        return
    fi
    for char in ":" "="; do
        if [[ ${cur} == *"${char}"* && ${COMP_WORDBREAKS} == *"${char}"* ]]; then
            breaks+=${char}
        fi
    done
    if [[ -n ${breaks} ]]; then
        local prefix=${cur%"${cur##*["${breaks}"]}"}
        local i
        for i in "${!COMPREPLY[@]}"; do
            COMPREPLY[i]=${COMPREPLY[i]#"${prefix}"}
        done
    fi
}

__start_{{program}}()
{
    local cur prev words cword

    COMPREPLY=()
    if declare -F _init_completion >/dev/null 2>&1; then
        _init_completion -n "=:" || return
    else
        __{{program}}_init_completion
    fi

    __{{program}}_debug
    __{{program}}_debug "========= starting completion logic =========="
    __{{program}}_debug "cur is ${cur}, prev is ${prev}, words[*] is ${words[*]}, #words[@] is ${#words[@]}, cword is ${cword}"

    # The words after the cursor do not count.
    words=("${words[@]:0:cword+1}")
    __{{program}}_debug "Truncated words[*]: ${words[*]}"

    # The word to complete as the program receives it, and the quote it
    # leaves open, if any.
    local curValue curQuote dequoted openQuote
    __{{program}}_dequote "${cur}"
    curValue=${dequoted}
    curQuote=${openQuote}

    local out directive
    __{{program}}_get_completion_results
    __{{program}}_process_completion_results
}

if [[ $(type -t compopt) == builtin ]]; then
    complete -o default -F __start_{{program}} {{program}}
else
    complete -o default -o nospace -F __start_{{program}} {{program}}
fi

# ex: ts=4 sw=4 et filetype=sh
