; The Windows installer, in German. By default it installs for the current user alone, without
; administrator rights, into %LOCALAPPDATA%\Programs; with /AllUsers (as an administrator, e.g.
; from a school's software distribution) into the 64-bit Program Files for every user. /S
; installs silently, /D=<folder> (last on the command line) picks the folder.
;
; makensis -INPUTCHARSET UTF8 -DVERSION=1.0 -DVERSION_QUAD=1.0.0.0 -DPUBLISHER=...
;          -DPROGRAM=<tavelin2_P.exe> -DICON=<.ico> -DOUTFILE=<installer> tavelin2.nsi
Unicode true
; A 64-bit installer: the 32-bit stub would not run on a 64-bit-only Windows such as Wine's.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel user

!include FileFunc.nsh
!include LogicLib.nsh
!include MUI2.nsh

!define TITLE "Tavelin 2: Assemblerbefehle"
; A file name cannot hold a colon, so the Start-menu entry has a dash where the title has one.
!define SHORTCUT "Tavelin 2 – Assemblerbefehle.lnk"
!define UNINSTALLER "Deinstallieren.exe"
!define UNINSTALL_PARENT "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINSTALL_KEY "${UNINSTALL_PARENT}\Tavelin2"
!define PER_USER_FOLDER "$LOCALAPPDATA\Programs\Tavelin 2"

Name "${TITLE}"
OutFile "${OUTFILE}"
InstallDir "${PER_USER_FOLDER}"
BrandingText "${TITLE} ${VERSION}"

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1031 ProductName "${TITLE}"
VIAddVersionKey /LANG=1031 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=1031 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=1031 FileDescription "Installation von ${TITLE}"
VIAddVersionKey /LANG=1031 FileVersion "${VERSION}"
VIAddVersionKey /LANG=1031 LegalCopyright "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tavelin2_P.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

Function .onInit
    SetShellVarContext current
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/AllUsers" $1
    ${IfNot} ${Errors}
        UserInfo::GetAccountType
        Pop $1
        ${If} $1 != "Admin"
            MessageBox MB_ICONSTOP "Für alle Benutzer kann nur ein Administrator installieren." /SD IDOK
            SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
            Quit
        ${EndIf}
        ; Unless /D named a folder.
        ${If} $INSTDIR == "${PER_USER_FOLDER}"
            StrCpy $INSTDIR "$PROGRAMFILES64\Tavelin 2"
        ${EndIf}
        SetShellVarContext all
    ${EndIf}
FunctionEnd

Section
    SetOutPath "$INSTDIR"
    File "/oname=tavelin2_P.exe" "${PROGRAM}"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortcut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\tavelin2_P.exe" "" \
                   "$INSTDIR\tavelin2_P.exe" 0 SW_SHOWNORMAL "" "${TITLE}"

    ; The entry in the list of installed programs; SHCTX is the current user's or the machine's
    ; registry, as SetShellVarContext chose.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${TITLE}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tavelin2_P.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
    ; Installed for all users when the machine's entry names this folder.
    SetShellVarContext current
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        SetShellVarContext all
    ${EndIf}
FunctionEnd

Section Uninstall
    Delete "$SMPROGRAMS\${SHORTCUT}"
    Delete "$INSTDIR\tavelin2_P.exe"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    ; The per-user containers the installer may have made, only when nothing else is in them.
    RMDir "$LOCALAPPDATA\Programs"
    DeleteRegKey /ifempty HKCU "${UNINSTALL_PARENT}"
SectionEnd
