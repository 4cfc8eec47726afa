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
# does, for shells where that package is not loaded.
__{{program}}_init_completion()
{
    COMPREPLY=()
    if declare -F _get_comp_words_by_ref >/dev/null 2>&1; then
        _get_comp_words_by_ref "$@" cur prev words cword
        return
    fi
    # Without bash-completion the words stay split at COMP_WORDBREAKS.
    words=("${COMP_WORDS[@]:0:COMP_CWORD+1}")
    cword=${COMP_CWORD}
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]-}
}

# Asks the program for the candidates. Sets out and directive.
__{{program}}_get_completion_results()
{
    local program args lastChar typed requestComp word

    program=${words[0]}
    # The program word is quoted below, so a leading ~ is expanded here.
    if [[ ${program} == \~/* ]]; then
        program=${HOME}/${program#\~/}
    fi
    # The words before the cursor's word, then the word to complete.
    args=("${words[@]:1:cword-1}")
    typed=${COMP_LINE:0:COMP_POINT}
    lastChar=${typed: -1}
    if [[ -n ${cur} ]]; then
        args+=("${cur}")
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
        mapfile -t COMPREPLY < <(compgen -d -- "${cur}")
    else
        pattern=${pattern%|}
        local extglob
        extglob=$(shopt -p extglob)
        shopt -s extglob
        mapfile -t COMPREPLY < <(
            compgen -d -- "${cur}"
            compgen -f -X "!*.@(${pattern})" -- "${cur}"
        )
        eval "${extglob}"
    fi
    if [[ $(type -t compopt) == builtin ]]; then
        compopt -o filenames
    fi
}

__{{program}}_offer_completions()
{
    local comp word desc flagPrefix="" matchWord=${cur}
    local -a matches=()

    # For --flag=value only the value is completed.
    if [[ ${cur} == -*=* ]]; then
        flagPrefix=${cur%%=*}=
        matchWord=${cur#*=}
    fi

    if [[ ${COMP_TYPE-} == 37 || ${COMP_TYPE-} == 42 ]]; then
        # Menu completion and insert-all put the words into the line, so
        # they carry no description.
        for comp in "${completions[@]}"; do
            comp=${comp%%$'\t'*}
            if [[ ${comp} == "${matchWord}"* ]]; then
                COMPREPLY+=("${flagPrefix}${comp}")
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
            [[ -n ${comp} ]] && COMPREPLY+=("${flagPrefix}${comp}")
        done < <(compgen -W "${quoted}" -- "${matchWord}")
        return
    fi

    for comp in "${completions[@]}"; do
        if [[ ${comp%%$'\t'*} == "${matchWord}"* ]]; then
            matches+=("${comp}")
        fi
    done

    if ((${#matches[@]} == 1)); then
        COMPREPLY=("${flagPrefix}${matches[0]%%$'\t'*}")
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
        __{{program}}_init_completion -n "=:" || return
    fi

    __{{program}}_debug
    __{{program}}_debug "========= starting completion logic =========="
    __{{program}}_debug "cur is ${cur}, prev is ${prev}, words[*] is ${words[*]}, #words[@] is ${#words[@]}, cword is ${cword}"

    # The words after the cursor do not count.
    words=("${words[@]:0:cword+1}")
    __{{program}}_debug "Truncated words[*]: ${words[*]}"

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
