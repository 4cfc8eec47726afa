# Loads `tvane completion powershell` into this PowerShell and completes
# through PowerShell's own entry point, TabExpansion2, as PSReadLine does on
# Tab. Run by run-shell-tests, in a folder (the current one) that holds
# notes.yaml, recipe.yaml and a folder "my dir" with a.yaml, b.yaml and a
# link to the program, and with a home folder whose bin holds another link.
# Prints one line per failed check; the exit status is the number of
# failures.
param(
    [Parameter(Mandatory)] [string]$Program,
    [Parameter(Mandatory)] [string]$StubDir,
    [Parameter(Mandatory)] [string]$ScriptDir
)

$ErrorActionPreference = 'Stop'
$BinDir = Split-Path -Parent $Program
$Failures = 0
$Tab = "`t"

function Fail([string]$Check, [string]$Message) {
    [Console]::Error.WriteLine("FAIL [powershell-real] ${Check}: $Message")
    $script:Failures++
}

# The matches for a line with the cursor at its end, or for the cursor at
# the given column.
function Complete([string]$Line, [int]$Column = -1) {
    if ($Column -lt 0) { $Column = $Line.Length }
    try {
        return @((TabExpansion2 -inputScript $Line -cursorColumn $Column).CompletionMatches)
    } catch {
        # A completer answers with an empty string so that PowerShell does
        # not complete paths; PowerShell 7.6 then throws here, and PSReadLine
        # swallows that and offers nothing.
        if ("$_" -match 'completionText') { return @() }
        throw
    }
}

function Use-Mode([string]$Function) {
    Set-PSReadLineKeyHandler -Key Tab -Function $Function
}

function Use-Path([string]$Dir) {
    $env:PATH = $Dir + [IO.Path]::PathSeparator + $script:BasePath
}

function Show($Matches) {
    ($Matches | ForEach-Object { "[$($_.CompletionText)] [$($_.ListItemText)] $($_.ResultType) [$($_.ToolTip)]" }) -join "`n    "
}

# Expect-Texts <check> <line> <completion texts>: exactly these matches, in
# this order.
function Expect-Texts([string]$Check, [string]$Line, [string[]]$Texts, [string[]]$ToolTips = $null) {
    $found = Complete $Line
    $actual = @($found | ForEach-Object { $_.CompletionText })
    if (($actual -join "`n") -cne ($Texts -join "`n")) {
        Fail $Check "for '$Line' expected [$($Texts -join '] [')], got:`n    $(Show $found)"
        return
    }
    if ($null -ne $ToolTips) {
        $tips = @($found | ForEach-Object { $_.ToolTip })
        if (($tips -join "`n") -cne ($ToolTips -join "`n")) {
            Fail $Check "for '$Line' expected the tool tips [$($ToolTips -join '] [')], got:`n    $(Show $found)"
        }
    }
}

# Expect-Files <check> <line> <file names>: PowerShell's own path
# completion, offering at least these names.
function Expect-Files([string]$Check, [string]$Line, [string[]]$Names) {
    $found = Complete $Line
    $items = @($found | Where-Object { $_.ResultType -in 'ProviderItem', 'ProviderContainer' } |
        ForEach-Object { $_.ListItemText })
    foreach ($name in $Names) {
        if ($items -cnotcontains $name) {
            Fail $Check "for '$Line' expected the file name $name, got:`n    $(Show $found)"
        }
    }
}

# Expect-NoFiles <check> <line>: no path is ever offered.
function Expect-NoFiles([string]$Check, [string]$Line) {
    $found = Complete $Line
    if (@($found | Where-Object { $_.ResultType -in 'ProviderItem', 'ProviderContainer' }).Count -ne 0) {
        Fail $Check "for '$Line' expected no file names, got:`n    $(Show $found)"
    }
}

$BasePath = $env:PATH
Use-Path $BinDir
# Loaded here, not in a function, so that its functions stay defined.
. (Join-Path $ScriptDir 'tvane.ps1')

$Commands = @('completion', 'down', 'help', 'up')
$CommandTips = @(
    'Generate the autocompletion script for the specified shell',
    "Runs the 'down' commands specified in the yaml file",
    'Help about any command',
    "Runs the 'up' commands specified in the yaml file")
$CommandList = @(
    'completion  (Generate the autocompletion script for the specified shell)',
    "down        (Runs the 'down' commands specified in the yaml file)",
    'help        (Help about any command)',
    "up          (Runs the 'up' commands specified in the yaml file)")
$ShellList = @(
    'bash        (Generate the autocompletion script for bash)',
    'fish        (Generate the autocompletion script for fish)',
    'powershell  (Generate the autocompletion script for powershell)',
    'zsh         (Generate the autocompletion script for zsh)')

# --- What each Tab mode inserts -------------------------------------------

Use-Mode Complete
Expect-Texts 'Complete lists the commands with their descriptions' 'tvane ' $CommandList $CommandTips
Expect-NoFiles 'the root offers no file names' 'tvane '
Expect-Texts 'Complete inserts the only match and a space' 'tvane u' @('up ') @("Runs the 'up' commands specified in the yaml file")
Expect-Texts 'a long flag is completed' 'tvane up --h' @('--help ') @('help for up')
Expect-Texts 'completion offers the four shells' 'tvane completion ' $ShellList

Use-Mode MenuComplete
Expect-Texts 'MenuComplete offers each name and a space' 'tvane ' @('completion ', 'down ', 'help ', 'up ') $CommandTips

Use-Mode TabCompleteNext
Expect-Texts 'other modes offer each bare name' 'tvane ' $Commands $CommandTips
Expect-Texts 'completion offers the shells by name' 'tvane completion ' @('bash', 'fish', 'powershell', 'zsh')
Use-Mode Complete

# --- File names -------------------------------------------------------------

Expect-Files 'up completes file names' 'tvane up ' @('notes.yaml', 'recipe.yaml')
Expect-Files 'down completes file names after a first file' 'tvane down notes.yaml ' @('notes.yaml', 'recipe.yaml')
Expect-NoFiles 'no match offers no file names' 'tvane x'
Expect-NoFiles 'help for a command offers no file names' 'tvane up --help '

# Windows PowerShell 5.1 and PowerShell up to 7.2 pass arguments to native
# programs the old way, which drops an empty one.
$global:PSNativeCommandArgumentPassing = 'Legacy'
Expect-Texts 'the empty word arrives with Legacy argument passing' 'tvane completion ' $ShellList
Expect-Texts 'a quoted word arrives with Legacy argument passing' "tvane 'completion' b" @('bash ')
$global:PSNativeCommandArgumentPassing = 'Standard'

# --- How the program is called ---------------------------------------------

Expect-Texts 'a program named by its path completes' "& '$BinDir/tvane' " $CommandList
Expect-Texts 'a program path with a blank completes' "& './my dir/tvane' " $CommandList
Expect-Texts 'a program under ~/ completes' '& ~/bin/tvane ' $CommandList
# What the README says of a program named through a variable: Tab offers
# none of tvane's words. PowerShell 7.6 does not even reach the completer
# here: once any native completer is registered, it throws while looking
# one up for a command whose name is an expandable string, and PSReadLine
# swallows that and offers nothing.
try {
    $found = Complete '& "$HOME/bin/tvane" '
} catch {
    $found = @()
}
if (@($found | Where-Object { $_.ResultType -eq 'ParameterValue' }).Count -ne 0) {
    Fail "a variable in the program's path stays as typed" "expected no candidates of tvane's, got:`n    $(Show $found)"
}
# A program word that names nothing: nothing is offered (no file name
# starts with u), and no error is thrown, written or left in $Error.
foreach ($line in @('./nosuch/tvane u', '& ./nosuch/tvane u', '$HOME/bin/tvane u')) {
    $check = "a program word that names nothing: $line"
    $Error.Clear()
    $said = @(Complete $line 2>&1) + @($Error)
    if ($said.Count -ne 0) {
        Fail $check "expected nothing, got:`n    $(($said | ForEach-Object { "$_" }) -join "`n    ")"
    }
}
Set-Alias tv tvane
Register-ArgumentCompleter -Native -CommandName tv -ScriptBlock $__tvaneCompleterBlock
Expect-Texts 'an alias completes once registered for it' 'tv ' $CommandList

# --- Quoted words: each element's value reaches the program -----------------

Expect-Texts 'a single-quoted word' "tvane 'completion' " $ShellList
Expect-Texts 'a double-quoted word' 'tvane "completion" ' $ShellList
Expect-Texts 'a word with an escaped letter' 'tvane com`pletion ' $ShellList
Expect-Texts 'a candidate goes inside the quote the word opened' "tvane 'comp" @("'completion' ")
Expect-Texts 'a candidate goes inside an open double quote' 'tvane "comp' @('"completion" ')
Expect-Files 'a quoted folder lists its files' "tvane up 'my dir/" @('a.yaml', 'b.yaml')
Expect-Files 'a folder with an escaped blank lists its files' 'tvane up my` dir/' @('a.yaml', 'b.yaml')
Expect-Files 'an open quote completes the folder name' "tvane up 'my di" @('my dir')
$check = 'only the text before the cursor counts'
$found = Complete 'tvane u completion' 7
if (@($found | ForEach-Object { $_.CompletionText }) -join '|' -cne 'up ') {
    Fail $check "expected [up ], got:`n    $(Show $found)"
}

# Nothing typed ever runs: a subexpression, a variable or a string that
# would expand one reaches the program as the text that was typed.
foreach ($line in @(
        'tvane $(New-Item pwned1) ',
        'tvane "$(New-Item pwned2)" ',
        'tvane up $(New-Item pwned3)',
        'tvane @(New-Item pwned4) ',
        'tvane $env:HOME$(New-Item pwned5) ',
        "tvane up '`$(New-Item pwned6)",
        'tvane up "$(New-Item pwned7)')) {
    $null = Complete $line
}
if (Get-ChildItem -Name -Filter 'pwned*') {
    Fail 'typed words are never run' "completion ran a subexpression typed on the line: $(Get-ChildItem -Name -Filter 'pwned*')"
}

# --- Quote characters ---------------------------------------------------------
# PowerShell reads U+2018 to U+201B as the single quote and U+201C to U+201E
# as the double quote. A word holding one, typed in single or in double
# quotes, as the word completed or an earlier one, reaches the program
# unchanged and runs nothing: the stand-in program writes down the
# arguments it got.

Use-Path $StubDir
$env:STUB_ARGS_FILE = Join-Path $ScriptDir 'stub-args.txt'
$Payload = '; New-Item -ItemType File pwned | Out-Null; #'
$QuoteWords = @(foreach ($code in 0x2018, 0x2019, 0x201A, 0x201B, 0x201C, 0x201D, 0x201E) {
        $q = [string][char]$code
        "x$q$Payload$q"
    }) + @("x'$([char]0x2019)$Payload'$([char]0x2019)")
foreach ($word in $QuoteWords) {
    $typings = @(
        ("'" + ($word -replace '[''\u2018-\u201B]', '$&$&') + "'"),
        ('"' + ($word -replace '[`"$\u201C-\u201E]', '`$&') + '"'))
    foreach ($typed in $typings) {
        foreach ($row in @(
                @{ Line = "tvane $typed"; Args = @('__complete', $word) },
                @{ Line = "tvane $typed "; Args = @('__complete', $word, '') })) {
            $check = "a quote character in a word: $($row.Line)"
            Remove-Item -ErrorAction Ignore $env:STUB_ARGS_FILE
            $null = Complete $row.Line
            $expected = ($row.Args | ForEach-Object { "[$_]`n" }) -join ''
            $received = ''
            if (Test-Path $env:STUB_ARGS_FILE) {
                $received = [IO.File]::ReadAllText($env:STUB_ARGS_FILE)
            }
            if ($received -cne $expected) {
                Fail $check "the program got:`n$received`nexpected:`n$expected"
            }
            if (Get-ChildItem -Name -Filter 'pwned*') {
                Fail $check 'completion ran code typed in the word'
                Remove-Item 'pwned*'
            }
        }
    }
}
Remove-Item Env:STUB_ARGS_FILE
Use-Path $BinDir

# --- The script without descriptions ---------------------------------------

. (Join-Path $ScriptDir 'tvane-nodesc.ps1')
Expect-Texts 'no descriptions with --no-descriptions' 'tvane ' @('completion', 'down      ', 'help      ', 'up        ') @(' ', ' ', ' ', ' ')
. (Join-Path $ScriptDir 'tvane.ps1')

# --- Directive bits and malformed answers, from a stand-in program ----------

Use-Path $StubDir
Expect-Texts 'bit 2 inserts no space' 'tvane nospace k' @('key=') @('description')
Use-Mode MenuComplete
Expect-Texts 'bit 2 in MenuComplete inserts no space' 'tvane nospace k' @('key=')
Use-Mode Complete
Expect-NoFiles 'bit 4 with no match offers no file names' 'tvane flag x'
Expect-Texts "a flag's value is completed after its =" 'tvane flag --opt=o' @('--opt=one ') @('first')
Expect-Texts 'bit 1 offers nothing' 'tvane error ' @()
Expect-NoFiles 'bit 1 offers no file names' 'tvane error '
Expect-Files 'bit 8 falls back to file names' 'tvane ext ' @('notes.yaml')
Expect-Files 'bit 16 falls back to file names' 'tvane dirs ' @('notes.yaml')
Expect-Texts 'the last line is the directive line even without ":"' 'tvane malformed ' @('alpha ') @('first')
Expect-Files 'no output at all means directive 0: file names' 'tvane silent ' @('notes.yaml')
Expect-Texts 'a typed word with wildcard characters matches literally' "tvane brackets '[a" @("'[a]b' ")
Use-Path $BinDir

if ($Failures -eq 0) {
    "checked in PowerShell $($PSVersionTable.PSVersion)"
}
exit $Failures
