# powershell completion for {{header_program}} -*- shell-script -*-

# Every completion request asks the program itself, through its hidden
# request command, for the candidates of the word under the cursor and for
# a directive that says what to do with them.

function __{{varname}}_debug {
    if ($env:BASH_COMP_DEBUG_FILE) {
        "$args" | Out-File -Append -FilePath "$env:BASH_COMP_DEBUG_FILE"
    }
}

# PowerShell reads U+2018 to U+201B as the single quote and U+201C to
# U+201E as the double quote, so each is escaped like the one it stands for.
filter __{{varname}}_escapeStringWithSpecialChars {
    $_ -replace '\s|#|@|\$|;|,|''|\{|\}|\(|\)|"|`|\||<|>|&|[\u2018-\u201E]','`$&'
}

# A name to insert inside the quote that the typed word opened, closed
# again, the way PowerShell's own path completion quotes: in single quotes
# every character read as a single quote is doubled; in double quotes every
# one read as a double quote, "`" and "$" get a backtick.
function __{{varname}}_quoteAs {
    param($Name, $Quote)
    if ($Quote -match '[''\u2018-\u201B]') {
        return "'" + ($Name -replace '[''\u2018-\u201B]', '$&$&') + "'"
    }
    return '"' + ($Name -replace '[`"$\u201C-\u201E]', '`$&') + '"'
}

# What the program receives for a command element: a quoted or escaped
# string's value, never evaluated; any other element (a parameter, a
# variable, a subexpression) as the text that was typed.
function __{{varname}}_elementValue {
    param($Element)
    if ($Element -is [System.Management.Automation.Language.StringConstantExpressionAst] -or
        $Element -is [System.Management.Automation.Language.ExpandableStringExpressionAst]) {
        return $Element.Value
    }
    return $Element.Extent.Text
}

[scriptblock]${__{{varname}}CompleterBlock} = {
    param(
            $WordToComplete,
            $CommandAst,
            $CursorPosition
        )

    __{{varname}}_debug ""
    __{{varname}}_debug "========= starting completion logic =========="
    __{{varname}}_debug "WordToComplete: $WordToComplete Command: $CommandAst CursorPosition: $CursorPosition"

    # The command as typed up to the cursor, parsed again on its own so
    # that each element's value can be read: parsing runs nothing.
    $Typed = $CommandAst.Extent.Text
    $CutAt = $CursorPosition - $CommandAst.Extent.StartOffset
    if ($CutAt -lt $Typed.Length) {
        $Typed = $Typed.Substring(0, [Math]::Max($CutAt, 0))
    } elseif ($CursorPosition -gt $CommandAst.Extent.EndOffset) {
        $Typed += " "
    }
    __{{varname}}_debug "Truncated command: $Typed"
    $Tokens = $null
    $ParseErrors = $null
    $Parsed = [System.Management.Automation.Language.Parser]::ParseInput($Typed, [ref]$Tokens, [ref]$ParseErrors)
    $TypedCommand = $Parsed.Find({ $args[0] -is [System.Management.Automation.Language.CommandAst] }, $false)
    if (-Not $TypedCommand) {
        return
    }
    $Elements = @($TypedCommand.CommandElements)

    $ShellCompDirectiveError=1
    $ShellCompDirectiveNoSpace=2
    $ShellCompDirectiveNoFileComp=4
    $ShellCompDirectiveFilterFileExt=8
    $ShellCompDirectiveFilterDirs=16

    # The program as the user typed it, then the words after it. The last
    # element is the word to complete unless a space follows it.
    $Program = __{{varname}}_elementValue $Elements[0]
    $Words = @($Elements | Select-Object -Skip 1 | ForEach-Object { __{{varname}}_elementValue $_ })
    $WordToComplete = ""
    $Quote = ""
    $Last = $Elements[-1]
    if ($Elements.Count -gt 1 -and $Last.Extent.EndOffset -ge $Typed.Length) {
        $WordToComplete = $Words[-1]
        $Words = @($Words | Select-Object -SkipLast 1)
        if ($Last.Extent.Text -match '^[''"\u2018-\u201E]') {
            $Quote = $Last.Extent.Text.Substring(0, 1)
        }
    }
    __{{varname}}_debug "New WordToComplete: $WordToComplete"

    # For --flag=value only the value is completed.
    $IsEqualFlag = ($WordToComplete -Like "--*=*" )
    $Flag = ""
    if ( $IsEqualFlag ) {
        __{{varname}}_debug "Completing equal sign flag"
        $Flag, $WordToComplete = $WordToComplete.Split("=", 2)
    }

    # The program gets the words as an argument array, so that no typed
    # word is ever parsed as code.
    $RequestArgs = @('{{request}}') + $Words
    if ( $IsEqualFlag ) {
        $RequestArgs += "$Flag=$WordToComplete"
    } elseif ( $WordToComplete -ne "" ) {
        $RequestArgs += $WordToComplete
    } elseif ((Get-Variable PSNativeCommandArgumentPassing -ValueOnly -ErrorAction Ignore) -in "Standard", "Windows") {
        # PowerShell 7.3 and later pass an empty argument as it is.
        __{{varname}}_debug "Adding extra empty parameter"
        $RequestArgs += ""
    } else {
        # Older PowerShell drops an empty argument on the way to a native
        # program, but passes two double quotes as they are, and the
        # program reads them as one empty argument.
        __{{varname}}_debug "Adding extra empty parameter"
        $RequestArgs += '""'
    }
    __{{varname}}_debug "Calling $Program $RequestArgs"

    # The program is asked with active help off; its error stream is
    # thrown away, and so is the error of a program that fails to start. A
    # program word that names nothing is not called at all: the error of
    # the call, caught or not, would stay in $Error.
    $ActiveHelp = $env:{{active_help_var}}
    $env:{{active_help_var}}=0
    $RequestOutput = @()
    if ($ExecutionContext.InvokeCommand.GetCommand($Program, 'All')) {
        try {
            $RequestOutput = @(& $Program @RequestArgs 2>$null)
        } catch {
            $RequestOutput = @()
        }
    }
    $env:{{active_help_var}} = $ActiveHelp

    # The last line is ":" and the directive, even when it lacks the ":".
    $Directive = 0
    $Out = @()
    if ($RequestOutput) {
        $DirectiveLine = "$($RequestOutput[-1])"
        $Directive = $DirectiveLine.TrimStart(':')
        if ($Directive -notmatch '^[0-9]+$') {
            $Directive = 0
        }
        $Out = @($RequestOutput | Where-Object { "$_" -ne $DirectiveLine })
    }
    $Directive = [int]$Directive
    __{{varname}}_debug "The completion directive is: $Directive"
    __{{varname}}_debug "The completions are: $Out"

    if (($Directive -band $ShellCompDirectiveError) -ne 0 ) {
        # Nothing at all: without an answer PowerShell would complete paths.
        __{{varname}}_debug "Received the error directive: offering nothing"
        ""
        return
    }

    $Longest = 0
    [Array]$Values = $Out | ForEach-Object {
        $Name, $Description = "$_".Split("`t", 2)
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

    # PowerShell's wildcard match, as its own completers filter, with the
    # typed word taken literally.
    # Kept as an array: a single hashtable would answer .Count with its keys.
    $Pattern = [System.Management.Automation.WildcardPattern]::Escape($WordToComplete) + "*"
    $Values = @($Values | Where-Object {
        $_ -and $_.Name -like $Pattern
    })

    # The flag part goes back in front of each value.
    if ( $IsEqualFlag ) {
        __{{varname}}_debug "Join the equal sign flag back to the completion value"
        $Values = @($Values | ForEach-Object {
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

    $Mode = ""
    if (Get-Command Get-PSReadLineKeyHandler -ErrorAction Ignore) {
        $Mode = (Get-PSReadLineKeyHandler | Where-Object {$_.Key -eq "Tab" }).Function
    }
    __{{varname}}_debug "Mode: $Mode"

    $Values | ForEach-Object {
        $comp = $_
        if ($Quote) {
            $Insert = __{{varname}}_quoteAs $comp.Name $Quote
        } else {
            $Insert = $comp.Name | __{{varname}}_escapeStringWithSpecialChars
        }

        switch ($Mode) {

            "Complete" {

                if ($Values.Count -eq 1) {
                    __{{varname}}_debug "Only one completion left"
                    [System.Management.Automation.CompletionResult]::new("$Insert$Space", "$($comp.Name)", 'ParameterValue', "$($comp.Description)")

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
                [System.Management.Automation.CompletionResult]::new("$Insert$Space", "$($comp.Name)", 'ParameterValue', "$($comp.Description)")
            }

            Default {
                [System.Management.Automation.CompletionResult]::new("$Insert", "$($comp.Name)", 'ParameterValue', "$($comp.Description)")
            }
        }

    }
}

Register-ArgumentCompleter -Native -CommandName '{{program}}' -ScriptBlock ${__{{varname}}CompleterBlock}
