; The per-user installer of Pelmora for Windows, made by tools/windows/build.sh with makensis:
;   makensis -DVERSION=1.0.6+7 -DVERSION_NUMBERS=1.0.6.7 -DSOURCE=<program folder> -DICON=<pelmora.ico>
;            -DSIZE_KB=<size> -DOUTFILE=<setup.exe> installer.nsi
; It needs no administrator rights: the program goes to %LOCALAPPDATA%\Programs\Pelmora, the shortcut to
; the user's Start menu, the "Installed apps" entry under HKCU. Both run silently with /S.
;
; What is installed is listed in installed-files.txt in the program folder (build.sh writes it beside
; SOURCE as files.txt, with files.nsh that installs them): files, then folders deepest first, a folder
; ending in a backslash. An upgrade first removes what the list of the version it replaces names, so
; that no file of that version stays behind; the uninstaller removes what the list names. Neither
; touches the user's preferences (%APPDATA%\com.quenby\Pelmora) nor anything the user added, such as
; adb's files.
;
; Neither works while Pelmora, pelmora-cli or the adb server of the folder runs: they ask to close it
; (silently they stop), and change nothing. Replacing a newer version asks first; silently it is refused.
; Exit codes beyond NSIS's own (1 cancelled, 2 aborted): 3 Pelmora runs, 4 a newer version is installed.

; A 64-bit installer for a 64-bit program (and Wine without its 32-bit half runs it).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define PRODUCT "Pelmora"
!define PUBLISHER "Quenby Studio"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define FILE_LIST "installed-files.txt"
!define EXIT_RUNNING 3
!define EXIT_NEWER_INSTALLED 4

Name "${PRODUCT}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; A second installation updates the first, wherever it was put.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION_NUMBERS}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "© ${PUBLISHER}"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "WordFunc.nsh"
!include "TextFunc.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Pelmora.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; A running program's file cannot be opened for writing, on Windows and under Wine alike; the folder's
; three programs are the ones that keep its files in use. $1 names the first in use.
!macro FileInUse file
    ${If} $1 == ""
    ${AndIf} ${FileExists} "$INSTDIR\${file}"
        ClearErrors
        FileOpen $0 "$INSTDIR\${file}" a
        ${If} ${Errors}
            StrCpy $1 "${file}"
        ${Else}
            FileClose $0
        ${EndIf}
    ${EndIf}
!macroend

!macro EnsureNotRunning un
Function ${un}EnsureNotRunning
    Push $0
    Push $1
    ${Do}
        StrCpy $1 ""
        !insertmacro FileInUse "Pelmora.exe"
        !insertmacro FileInUse "pelmora-cli.exe"
        !insertmacro FileInUse "adb\adb.exe"
        ${If} $1 == ""
            ${Break}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "${PRODUCT} is running ($1). Close it, and any pelmora-cli command, then choose Retry." \
            /SD IDCANCEL IDRETRY +3
        SetErrorLevel ${EXIT_RUNNING}
        Quit
    ${Loop}
    Pop $1
    Pop $0
FunctionEnd
!macroend
!insertmacro EnsureNotRunning ""
!insertmacro EnsureNotRunning "un."

; Removes what the list in the program folder names, then the list. Only names inside the folder count:
; the list is a file in the user's folder like any other.
!macro RemoveListedFiles un
Function ${un}RemoveListedFiles
    Push $0
    Push $1
    Push $2
    Push $3
    ClearErrors
    FileOpen $0 "$INSTDIR\${FILE_LIST}" r
    ${IfNot} ${Errors}
        ${Do}
            ClearErrors
            FileRead $0 $1
            ${If} ${Errors}
                ${Break}
            ${EndIf}
            ${${un}TrimNewLines} "$1" $1
            ${${un}WordReplace} "$1" ".." "" "+" $2
            ${${un}WordReplace} "$1" ":" "" "+" $3
            ${If} $1 == ""
            ${OrIf} $2 != $1
            ${OrIf} $3 != $1
                ${Continue}
            ${EndIf}
            StrCpy $2 $1 1
            StrCpy $3 $1 1 -1
            ${If} $2 == "\"
                ${Continue}
            ${ElseIf} $3 == "\"
                RMDir "$INSTDIR\$1"
            ${Else}
                Delete "$INSTDIR\$1"
            ${EndIf}
        ${Loop}
        FileClose $0
        Delete "$INSTDIR\${FILE_LIST}"
    ${EndIf}
    Pop $3
    Pop $2
    Pop $1
    Pop $0
FunctionEnd
!macroend
!insertmacro RemoveListedFiles ""
!insertmacro RemoveListedFiles "un."

Function .onInit
    ; The version in "Installed apps", 1.0.6+7, compared as 1.0.6.7.
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "DisplayVersion"
    ${If} $0 != ""
        ${WordReplace} "$0" "+" "." "+" $1
        ${VersionCompare} "$1" "${VERSION_NUMBERS}" $2
        ${If} $2 == 1
            MessageBox MB_YESNO|MB_ICONQUESTION \
                "${PRODUCT} $0 is installed, newer than this version, ${VERSION}. Replace it with ${VERSION}?" \
                /SD IDNO IDYES +3
            SetErrorLevel ${EXIT_NEWER_INSTALLED}
            Quit
        ${EndIf}
    ${EndIf}
FunctionEnd

Section "Install"
    SetShellVarContext current
    Call EnsureNotRunning
    Call RemoveListedFiles
    !include "${SOURCE}.files.nsh"
    SetOutPath "$INSTDIR"
    File "/oname=${FILE_LIST}" "${SOURCE}.files.txt"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    ; The shortcut starts the program in its own folder (the working folder is the current output path).
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Pelmora.exe" "" "$INSTDIR\Pelmora.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Pelmora.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Call un.EnsureNotRunning
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Call un.RemoveListedFiles
    Delete "$INSTDIR\Uninstall.exe"
    ; Only when empty: what the user put there stays.
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
