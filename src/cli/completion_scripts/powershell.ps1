# powershell completion for {{header_program}} -*- shell-script -*-

# Every completion request asks the program itself, through its hidden
# request command, for the candidates of the word under the cursor and for
# a directive that says what to do with them.

function __{{varname}}_debug {
    if ($env:BASH_COMP_DEBUG_FILE) {
        "$args" | Out-File -Append -FilePath "$env:BASH_COMP_DEBUG_FILE"
    }
}

filter __{{varname}}_escapeStringWithSpecialChars {
    $_ -replace '\s|#|@|\$|;|,|''|\{|\}|\(|\)|"|`|\||<|>|&','`$&'
}

# A word as a single-quoted literal: Invoke-Expression then expands nothing
# the user typed.
filter __{{varname}}_quoteLiteral {
    "'" + ($_ -replace "'", "''") + "'"
}

[scriptblock]${__{{varname}}CompleterBlock} = {
    param(
            $WordToComplete,
            $CommandAst,
            $CursorPosition
        )

    # The command line up to the cursor.
    $Command = $CommandAst.CommandElements
    $Command = "$Command"

    __{{varname}}_debug ""
    __{{varname}}_debug "========= starting completion logic =========="
    __{{varname}}_debug "WordToComplete: $WordToComplete Command: $Command CursorPosition: $CursorPosition"

    if ($Command.Length -gt $CursorPosition) {
        $Command = $Command.Substring(0, $CursorPosition)
    }
    __{{varname}}_debug "Truncated command: $Command"

    $ShellCompDirectiveError=1
    $ShellCompDirectiveNoSpace=2
    $ShellCompDirectiveNoFileComp=4
    $ShellCompDirectiveFilterFileExt=8
    $ShellCompDirectiveFilterDirs=16

    # The program as the user typed it, then its arguments.
    $Program, $Arguments = $Command.Split(" ", 2)
    $ArgumentWords = @()
    if ($Arguments) {
        $ArgumentWords = @($Arguments.Split(" ") | Where-Object { $_ -ne "" })
    }

    # The word to complete is the last piece of the arguments.
    if ($WordToComplete -ne "") {
        $WordToComplete = $Arguments.Split(" ")[-1]
    }
    __{{varname}}_debug "New WordToComplete: $WordToComplete"

    # For --flag=value only the value is completed.
    $IsEqualFlag = ($WordToComplete -Like "--*=*" )
    $Flag = ""
    if ( $IsEqualFlag ) {
        __{{varname}}_debug "Completing equal sign flag"
        $Flag, $WordToComplete = $WordToComplete.Split("=", 2)
    }

    $RequestComp = "& " + ($Program | __{{varname}}_quoteLiteral) + " {{request}}"
    foreach ($Word in $ArgumentWords) {
        $RequestComp += " " + ($Word | __{{varname}}_quoteLiteral)
    }
    if ( $WordToComplete -eq "" -And ( -Not $IsEqualFlag )) {
        # An empty argument survives the way to a native program only as
        # two escaped double quotes.
        __{{varname}}_debug "Adding extra empty parameter"
        $RequestComp = "$RequestComp" + ' `"`"'
    }
    __{{varname}}_debug "Calling $RequestComp"

    # The program is asked with active help off; its error stream is merged
    # and thrown away.
    $env:{{active_help_var}}=0
    Invoke-Expression -OutVariable out "$RequestComp" 2>&1 | Out-Null
    Remove-Item Env:\{{active_help_var}}

    # The last line is ":" and the directive.
    $Directive = 0
    $Out = @()
    if ($out) {
        $DirectiveLine = "$($out[-1])"
        if ($DirectiveLine.StartsWith(":")) {
            $Directive = $DirectiveLine.TrimStart(':')
            if ($Directive -notmatch '^[0-9]+$') {
                $Directive = 0
            }
            $Out = @($out | Where-Object { $_ -ne $DirectiveLine })
        } else {
            $Out = @($out)
        }
    }
    __{{varname}}_debug "The completion directive is: $Directive"
    __{{varname}}_debug "The completions are: $Out"

    if (($Directive -band $ShellCompDirectiveError) -ne 0 ) {
        __{{varname}}_debug "Received the error directive: offering nothing"
        return
    }

    $Longest = 0
    [Array]$Values = $Out | ForEach-Object {
        $Name, $Description = $_.Split("`t", 2)
        __{{varname}}_debug "Name: $Name Description: $Description"
        if ($Longest -lt $Name.Length) {
            $Longest = $Name.Length
        }
        # A description may not be empty: the list would show nothing.
        if (-Not $Description) {
            $Description = " "
        }
        @{Name="$Name";Description="$Description"}
    }

    $Space = " "
    if (($Directive -band $ShellCompDirectiveNoSpace) -ne 0 ) {
        __{{varname}}_debug "ShellCompDirectiveNoSpace is called"
        $Space = ""
    }

    if ((($Directive -band $ShellCompDirectiveFilterFileExt) -ne 0 ) -or
       (($Directive -band $ShellCompDirectiveFilterDirs) -ne 0 ))  {
        __{{varname}}_debug "ShellCompDirectiveFilterFileExt ShellCompDirectiveFilterDirs are not supported"
        return
    }

    # PowerShell's wildcard match, as its own completers filter.
    # Kept as an array: a single hashtable would answer .Count with its keys.
    $Values = @($Values | Where-Object {
        $_ -and $_.Name -like "$WordToComplete*"
    })

    # The flag part goes back in front of each value.
    if ( $IsEqualFlag ) {
        __{{varname}}_debug "Join the equal sign flag back to the completion value"
        $Values = @($Values | Where-Object { $_ } | ForEach-Object {
            $_.Name = "$Flag=" + $_.Name
            $_
        })
    }

    if (($Directive -band $ShellCompDirectiveNoFileComp) -ne 0 ) {
        if ($Values.Count -eq 0) {
            # Something must be returned, or PowerShell completes paths.
            __{{varname}}_debug "ShellCompDirectiveNoFileComp is called"
            ""
            return
        }
    }

    $Mode = (Get-PSReadLineKeyHandler | Where-Object {$_.Key -eq "Tab" }).Function
    __{{varname}}_debug "Mode: $Mode"

    $Values | ForEach-Object {
        $comp = $_

        switch ($Mode) {

            "Complete" {

                if ($Values.Count -eq 1) {
                    __{{varname}}_debug "Only one completion left"
                    [System.Management.Automation.CompletionResult]::new($($comp.Name | __{{varname}}_escapeStringWithSpecialChars) + "$Space", "$($comp.Name)", 'ParameterValue', "$($comp.Description)")

                } else {
                    while($comp.Name.Length -lt $Longest) {
                        $comp.Name = $comp.Name + " "
                    }

                    if ($($comp.Description) -eq " " ) {
                        $Description = ""
                    } else {
                        $Description = "  ($($comp.Description))"
                    }

                    [System.Management.Automation.CompletionResult]::new("$($comp.Name)$Description", "$($comp.Name)$Description", 'ParameterValue', "$($comp.Description)")
                }
             }

            "MenuComplete" {
                [System.Management.Automation.CompletionResult]::new($($comp.Name | __{{varname}}_escapeStringWithSpecialChars) + "$Space", "$($comp.Name)", 'ParameterValue', "$($comp.Description)")
            }

            Default {
                [System.Management.Automation.CompletionResult]::new($($comp.Name | __{{varname}}_escapeStringWithSpecialChars), "$($comp.Name)", 'ParameterValue', "$($comp.Description)")
            }
        }

    }
}

Register-ArgumentCompleter -CommandName '{{program}}' -ScriptBlock ${__{{varname}}CompleterBlock}
