# fish completion for {{header_program}} -*- shell-script -*-

# Every completion request asks the program itself, through its hidden
# request command, for the candidates of the token under the cursor and
# for a directive that says what to do with them.

function __{{varname}}_debug
    set -l file "$BASH_COMP_DEBUG_FILE"
    if test -n "$file"
        echo "$argv" >> $file
    end
end

# The token under the cursor without its quotes and escapes; a quote it
# leaves open counts as closed.
function __{{varname}}_current_token
    string unescape -- (commandline -ct)
end

function __{{varname}}_perform_completion
    __{{varname}}_debug "Starting __{{varname}}_perform_completion"

    # The tokens before the cursor, and the token under it, each as the
    # program would receive it: fish removes their quotes and escapes and
    # expands nothing.
    set -l args (commandline -opc)
    set -l lastArg (__{{varname}}_current_token)
    __{{varname}}_debug "args: $args"
    __{{varname}}_debug "last arg: $lastArg"

    # Every token is escaped, so eval only splits the line again and never
    # runs what the user typed.
    set -l program (string replace -r '^~/' "$HOME/" -- $args[1])
    # fish reports a command that it cannot find on the terminal itself,
    # whatever the redirections, so a program word that names nothing is
    # never called.
    if not type -q -- $program
        __{{varname}}_debug "No program to call: $program"
        return
    end
    set -l requestComp "{{active_help_var}}=0" (string escape -- $program) {{request}}
    for arg in $args[2..-1] $lastArg
        set -a requestComp (string escape -- $arg)
    end
    __{{varname}}_debug "Calling $requestComp"
    set -l results (eval $requestComp 2> /dev/null)

    # Trailing empty lines carry nothing.
    while test (count $results) -gt 0; and test -z "$results[-1]"
        set -e results[-1]
    end

    set -l comps
    set -l directive 0
    if test (count $results) -gt 0; and string match -q -- ':*' $results[-1]
        set directive (string sub -s 2 -- $results[-1])
        set -e results[-1]
        set comps $results
    else
        set comps $results
    end
    if not string match -qr -- '^[0-9]+$' "$directive"
        set directive 0
    end

    # For -flag=value only the value is completed; the flag part goes back
    # in front of every candidate.
    set -l flagPrefix (string match -r -- '^-[^=]*=' $lastArg)
    __{{varname}}_debug "Comps: $comps"
    __{{varname}}_debug "DirectiveLine: $directive"
    __{{varname}}_debug "flagPrefix: $flagPrefix"

    for comp in $comps
        printf "%s%s\n" "$flagPrefix" "$comp"
    end
    printf "%s\n" "$directive"
end

# Runs the request and keeps the candidates in __{{varname}}_comp_results.
# Fails, so that fish completes file names instead, when file names are
# what the program wants.
function __{{varname}}_prepare_completions
    __{{varname}}_debug ""
    __{{varname}}_debug "========= starting completion logic =========="

    set --erase __{{varname}}_comp_results

    set -l results (__{{varname}}_perform_completion)
    __{{varname}}_debug "Completion results: $results"

    if test -z "$results"
        __{{varname}}_debug "No completion, probably due to a failure"
        return 1
    end

    set -l directive $results[-1]
    set -l comps
    if test (count $results) -gt 1
        set comps $results[1..-2]
    end

    __{{varname}}_debug "Completions are: $comps"
    __{{varname}}_debug "Directive is: $directive"

    set -l shellCompDirectiveError 1
    set -l shellCompDirectiveNoSpace 2
    set -l shellCompDirectiveNoFileComp 4
    set -l shellCompDirectiveFilterFileExt 8
    set -l shellCompDirectiveFilterDirs 16

    set -l compErr (math (math --scale 0 $directive / $shellCompDirectiveError) % 2)
    if test $compErr -eq 1
        __{{varname}}_debug "Received error directive: file completion instead"
        return 1
    end

    set -l filefilter (math (math --scale 0 $directive / $shellCompDirectiveFilterFileExt) % 2)
    set -l dirfilter (math (math --scale 0 $directive / $shellCompDirectiveFilterDirs) % 2)
    if test $filefilter -eq 1; or test $dirfilter -eq 1
        __{{varname}}_debug "File extension filtering or directory filtering not supported"
        return 1
    end

    set -l nospace (math (math --scale 0 $directive / $shellCompDirectiveNoSpace) % 2)
    set -l nofiles (math (math --scale 0 $directive / $shellCompDirectiveNoFileComp) % 2)

    __{{varname}}_debug "nospace: $nospace, nofiles: $nofiles"

    # Filtered here where the count matters below: fish would filter them
    # anyway.
    if test $nospace -ne 0; or test $nofiles -eq 0
        set -l prefix (__{{varname}}_current_token)
        set -l filtered
        set -l prefixLength (string length -- "$prefix")
        for comp in $comps
            # A plain prefix test: the typed text is no pattern.
            set -l head (string sub -l $prefixLength -- (string split -m 1 -- \t $comp)[1])
            if test "$head" = "$prefix"
                set -a filtered $comp
            end
        end
        set comps $filtered
        __{{varname}}_debug "Filtered completions are: $comps"
    end

    if test (count $comps) -eq 1; and test $nospace -ne 0
        # A second candidate that only adds "." keeps fish from inserting
        # a space after the only one.
        set -l word (string split -m 1 -- \t $comps[1])[1]
        if not string match -qr -- '[@=/:.,]$' $word
            __{{varname}}_debug "Adding second completion to perform nospace directive"
            set -a comps $word.
        end
    end

    if test (count $comps) -eq 0; and test $nofiles -eq 0
        __{{varname}}_debug "Requesting file completion"
        return 1
    end

    set -g __{{varname}}_comp_results $comps
    return 0
end

# Loads any completion fish already has for the program, so that it is
# erased below and not loaded later in place of this one.
if type -q "{{program}}"
    complete --do-complete "{{program}} " > /dev/null 2>&1
end

complete -c {{program}} -e
complete -c {{program}} -n '__{{varname}}_prepare_completions' -f -a '$__{{varname}}_comp_results'
