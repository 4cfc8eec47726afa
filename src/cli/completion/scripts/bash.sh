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

# Cuts text at the characters that quote in bash (\ ' " $): sets runs to
# the runs of other characters between them, one more than there are such
# characters, and marks to those characters, in order. Field splitting
# cuts whole runs at once, so a long word costs time in proportion to its
# length, where walking it one substring at a time costs its square.
__{{program}}_split_quoting()
{
    local text=$1 special field position
    local -a fields=() kinds=()
    runs=("${text}")
    marks=()
    if [[ ${text} != *[\\\'\"\$]* ]]; then
        return
    fi
    local - IFS
    set -f
    # The "x" keeps the run after a special character at the end, which
    # field splitting would drop. The backslash in IFS is one of the four.
    # shellcheck disable=SC2141
    IFS=\\\'\"\$
    # shellcheck disable=SC2206
    runs=(${text}x)
    runs[-1]=${runs[-1]%x}
    # Cut at one kind at a time, the lengths of the pieces tell where that
    # kind stands; an array indexed by position lists all kinds in order.
    for special in \\ \' \" \$; do
        if [[ ${text} == *"${special}"* ]]; then
            IFS=${special}
            # shellcheck disable=SC2206
            fields=(${text}x)
            position=-1
            for field in "${fields[@]:0:${#fields[@]}-1}"; do
                kinds[position += ${#field} + 1]=${special}
            done
        fi
    done
    marks=("${kinds[@]}")
}

# Fills cur, prev, words and cword like bash-completion's _init_completion
# -n "=:" does, for shells where that package is not loaded and for long
# lines: the line up to the cursor is split at blanks outside quotes, so
# that "=" and ":" stay inside their words. The words keep their quotes, as
# they were typed.
__{{program}}_init_completion()
{
    local run mark part quote="" word="" escaped=0 i=0
    # How many marks had been read when the last unquoted, unescaped "$"
    # was, while no run has followed it: only such a "$" right before
    # makes a "'" open $'...'.
    local dollarAt=-1
    local -a runs=() marks=() parts=()
    COMPREPLY=()
    words=()
    __{{program}}_split_quoting "${COMP_LINE:0:COMP_POINT}"
    local - IFS=$' \t'
    set -f
    for run in "${runs[@]}"; do
        if [[ -n ${run} ]]; then
            dollarAt=-1
            if ((escaped)); then
                # The character after a backslash stays, whatever it is.
                escaped=0
                word+=${run:0:1}
                run=${run:1}
            fi
            if [[ -n ${quote} || ${run} != *[[:blank:]]* ]]; then
                word+=${run}
            else
                # Blanks outside quotes end the word.
                if [[ ${run} == [[:blank:]]* && -n ${word} ]]; then
                    words+=("${word}")
                    word=""
                fi
                # shellcheck disable=SC2206
                parts=(${run}x)
                parts[-1]=${parts[-1]%x}
                word+=${parts[0]}
                for part in "${parts[@]:1}"; do
                    if [[ -n ${word} ]]; then
                        words+=("${word}")
                    fi
                    word=${part}
                done
            fi
        fi
        mark=${marks[i++]-}
        if [[ -z ${mark} ]]; then
            break
        fi
        word+=${mark}
        if ((escaped)); then
            escaped=0
            continue
        fi
        case ${quote}${mark} in
        \\ | \"\\ | \$\'\\)
            escaped=1
            ;;
        \'\' | \"\" | \$\'\')
            quote=""
            ;;
        \')
            quote=\'
            if ((dollarAt == i - 1)); then
                quote=\$\'
            fi
            ;;
        \")
            quote=\"
            ;;
        \$)
            dollarAt=${i}
            ;;
        esac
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
    local run mark ansi="" escaped=0 i=0
    # How many marks had been read when the last unquoted, unescaped "$"
    # was, while it is not yet known whether it opens $'...' or $"..." or
    # is itself.
    local dollarAt=-1
    local -a runs=() marks=()
    dequoted=""
    openQuote=""
    # Most words quote nothing.
    if [[ $1 != *[\\\'\"\$]* ]]; then
        dequoted=$1
        return
    fi
    __{{program}}_split_quoting "$1"
    for run in "${runs[@]}"; do
        if [[ -n ${run} ]]; then
            if ((dollarAt == i)); then
                dequoted+=\$
                dollarAt=-1
            fi
            if ((escaped)); then
                escaped=0
                __{{program}}_escaped "${run:0:1}"
                run=${run:1}
            fi
            if [[ ${openQuote} == \$\' ]]; then
                ansi+=${run}
            else
                dequoted+=${run}
            fi
        fi
        mark=${marks[i++]-}
        if [[ -z ${mark} ]]; then
            break
        fi
        if ((escaped)); then
            escaped=0
            __{{program}}_escaped "${mark}"
            continue
        fi
        case ${openQuote}${mark} in
        \\)
            if ((dollarAt == i - 1)); then
                dequoted+=\$
            fi
            escaped=1
            ;;
        \"\\)
            escaped=1
            ;;
        \$\'\\)
            ansi+=${mark}
            escaped=1
            ;;
        \'\' | \"\")
            openQuote=""
            ;;
        \$\'\')
            __{{program}}_ansi_c_escapes
            openQuote=""
            ;;
        \')
            # $'...' and $"..." open a quote, and the "$" goes.
            openQuote=\'
            if ((dollarAt == i - 1)); then
                openQuote=\$\'
            fi
            ;;
        \")
            openQuote=\"
            ;;
        \$)
            if ((dollarAt == i - 1)); then
                dequoted+=\$
            fi
            dollarAt=${i}
            ;;
        \$\'*)
            ansi+=${mark}
            ;;
        *)
            dequoted+=${mark}
            ;;
        esac
    done
    # A word cut at the cursor may end in a backslash or a "$".
    if ((escaped)); then
        __{{program}}_escaped ""
    fi
    if ((dollarAt == i - 1)); then
        dequoted+=\$
    fi
    __{{program}}_ansi_c_escapes
}

# Resolves the character after a backslash, for __{{program}}_dequote; an
# empty one stands for the end of the word.
__{{program}}_escaped()
{
    case ${openQuote}:$1 in
    \$\':*)
        # Kept with its backslash, for the @E expansion to resolve.
        ansi+=$1
        ;;
    *:$'\n')
        # A backslash before a line feed joins the lines.
        ;;
    \":[\$\`\"\\] | :?*)
        dequoted+=$1
        ;;
    \":*)
        # Inside double quotes a backslash escapes only the characters
        # above.
        dequoted+=\\$1
        ;;
    esac
}

# Appends the text of a $'...' word part, collected in ansi, to dequoted:
# the @E expansion resolves its escapes exactly as bash resolves them in
# $'...', and expands nothing.
__{{program}}_ansi_c_escapes()
{
    if [[ -n ${ansi} ]]; then
        dequoted+=${ansi@E}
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
    # runs what the user typed. One printf quotes them all: appending one
    # at a time would copy the growing line for each word.
    printf -v requestComp '%q {{request}}' "${program}"
    if ((${#args[@]} != 0)); then
        printf -v word ' %q' "${args[@]}"
        requestComp+=${word}
    fi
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
        matchWord=${curValue#"${flagPrefix}"}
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
        # The text up to and including the last break. Removing the
        # shortest suffix that begins with a break takes one pass over the
        # word; removing the longest prefix that ends in one tries every
        # length, which a long word pays for with its square.
        local prefix=${cur%["${breaks}"]*}
        prefix=${cur:0:${#prefix}+1}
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
    # bash-completion's _init_completion gives the words the script's own
    # splitter gives, unless the line holds a redirection or a substitution
    # with blanks in it, and completes variable names and the files of
    # redirections besides. But its time grows far faster than the line, and
    # a long line would hold the shell for seconds, or minutes: such a line
    # the script splits itself, in time proportional to its length.
    if ((${#COMP_LINE} <= 256)) && declare -F _init_completion >/dev/null 2>&1; then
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
