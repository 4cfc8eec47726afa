#compdef {{program}}

# zsh completion for {{header_program}} -*- shell-script -*-

# Every completion request asks the program itself, through its hidden
# request command, for the candidates of the word under the cursor and for
# a directive that says what to do with them.

__{{program}}_debug()
{
    local file="$BASH_COMP_DEBUG_FILE"
    if [[ -n ${file} ]]; then
        echo "$*" >> "${file}"
    fi
}

_{{program}}()
{
    local shellCompDirectiveError=1
    local shellCompDirectiveNoSpace=2
    local shellCompDirectiveNoFileComp=4
    local shellCompDirectiveFilterFileExt=8
    local shellCompDirectiveFilterDirs=16

    local lastParam flagPrefix="" program requestComp out directive comp lastLine word
    local -a completions args filePatterns
    local -a noSpace=()
    local -a prefixOption=()

    __{{program}}_debug "\n========= starting completion logic =========="
    __{{program}}_debug "CURRENT: ${CURRENT}, words[*]: ${words[*]}"

    # The words after the cursor do not count.
    words=("${(@)words[1,CURRENT]}")
    __{{program}}_debug "Truncated words[*]: ${words[*]}"

    lastParam=${words[-1]}
    if [[ ${lastParam} == -*=* ]]; then
        # Only the value after the first "=" is completed; the flag part
        # stays in front of every match.
        flagPrefix=${lastParam%%=*}=
        prefixOption=(-P "${flagPrefix}")
        __{{program}}_debug "Flag prefix: ${flagPrefix}"
    fi

    # The words are taken as typed, quotes included: their quotes are
    # removed and every word is quoted again, so eval only splits the line
    # and never runs what the user typed. A quote that the word under the
    # cursor leaves open is closed first, or (Q) would keep it.
    if [[ -n ${compstate[quote]} ]]; then
        words[-1]+=${compstate[quote][-1]}
    fi
    program=${(Q)words[1]}
    if [[ ${program} == \~/* ]]; then
        program=${HOME}/${program#\~/}
    fi
    requestComp="${(q)program} {{request}}"
    args=("${(@)words[2,-1]}")
    for word in "${args[@]}"; do
        word=${(Q)word}
        if [[ -z ${word} ]]; then
            requestComp+=' ""'
        else
            requestComp+=" ${(q)word}"
        fi
    done
    __{{program}}_debug "About to call: eval ${requestComp}"

    out=$(eval ${requestComp} 2>/dev/null)
    __{{program}}_debug "completion output: ${out}"

    lastLine=${out##*$'\n'}
    if [[ ${lastLine[1]} == : ]]; then
        directive=${lastLine[2,-1]}
        if [[ ${out} == *$'\n'* ]]; then
            out=${out%$'\n'*}
        else
            out=""
        fi
    else
        directive=0
        __{{program}}_debug "No directive found. Setting to default"
    fi
    if [[ ${directive} != <-> ]]; then
        directive=0
    fi
    __{{program}}_debug "directive: ${directive}"
    __{{program}}_debug "completions: ${out}"
    __{{program}}_debug "flagPrefix: ${flagPrefix}"

    if (((directive & shellCompDirectiveError) != 0)); then
        __{{program}}_debug "Completion received error. Ignoring completions."
        return
    fi

    local activeHelpMarker="_activeHelp_ "
    local endIndex=${#activeHelpMarker}
    local startIndex=$((${#activeHelpMarker}+1))
    local hasActiveHelp=0
    while IFS='' read -r comp; do
        if [[ ${comp[1,${endIndex}]} == "${activeHelpMarker}" ]]; then
            comp=${comp[${startIndex},-1]}
            if [[ -n ${comp} ]]; then
                compadd -x "${comp}"
                __{{program}}_debug "ActiveHelp found: ${comp}"
                hasActiveHelp=1
            fi
            continue
        fi
        if [[ -n ${comp} ]]; then
            # _describe takes "word:description"; a ":" of the word itself
            # must be escaped.
            comp=${comp//:/\\:}
            comp=${comp/$'\t'/:}
            __{{program}}_debug "Adding completion: ${comp}"
            completions+=("${comp}")
        fi
    done <<<"${out}"

    # A separator between the help lines and what follows them.
    if ((hasActiveHelp == 1)); then
        if ((${#completions} != 0 || (directive & shellCompDirectiveNoFileComp) == 0)); then
            __{{program}}_debug "Adding activeHelp delimiter"
            compadd -x "--"
            hasActiveHelp=0
        fi
    fi

    if (((directive & shellCompDirectiveNoSpace) != 0)); then
        __{{program}}_debug "Activating nospace."
        noSpace=(-S '')
    fi

    if (((directive & shellCompDirectiveFilterFileExt) != 0)); then
        # Each candidate is a file extension, or a whole pattern when it
        # begins with "*".
        for comp in "${completions[@]}"; do
            comp=${comp%%:*}
            if [[ ${comp[1]} == "*" ]]; then
                filePatterns+=("${comp}")
            else
                filePatterns+=("*.${comp}")
            fi
        done
        __{{program}}_debug "File completion with patterns: ${filePatterns[*]}"
        _files "${prefixOption[@]}" -g "${(j: :)filePatterns}"
    elif (((directive & shellCompDirectiveFilterDirs) != 0)); then
        local subdir=${completions[1]%%:*}
        if [[ -n ${subdir} ]]; then
            __{{program}}_debug "Listing directories in ${subdir}"
            _files "${prefixOption[@]}" -W "${subdir}" -/
        else
            __{{program}}_debug "Listing directories in ."
            _files "${prefixOption[@]}" -/
        fi
    else
        __{{program}}_debug "Calling _describe"
        if _describe "completions" completions "${prefixOption[@]}" "${noSpace[@]}"; then
            __{{program}}_debug "_describe found some completions"
            return 0
        fi
        __{{program}}_debug "_describe did not find completions."
        if (((directive & shellCompDirectiveNoFileComp) != 0)); then
            # Returning failure lets zsh try its other matching rules.
            __{{program}}_debug "deactivating file completion"
            return 1
        fi
        __{{program}}_debug "Activating file completion"
        _files "${prefixOption[@]}"
    fi
}

# Autoloaded from fpath the file's body is the function _{{program}}: call
# it. Sourced, it only defines the functions.
if [ "${funcstack[1]}" = "_{{program}}" ]; then
    _{{program}} "$@"
fi
