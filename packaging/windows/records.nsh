; The installer's own part, beside CPack's template: the folder for the records (a page of its
; own, %ProgramData%\Netzwach unless the user or /RECORDS=FOLDER says otherwise, in silent mode
; too) and the start at log-on (a shortcut in the Startup folder of all users, asked for in
; the dialog, /AUTOSTART in silent mode).
!include "FileFunc.nsh"

Var NetzwachRecords
Var NetzwachAutostart

!macro NetzwachChooseDefaults
  SetShellVarContext all
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/RECORDS=" $R1
  ${IfNot} ${Errors}
    StrCpy $NetzwachRecords $R1
  ${EndIf}
  ${If} $NetzwachRecords == ""
    StrCpy $NetzwachRecords "$APPDATA\Netzwach"
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/AUTOSTART" $R1
  ${IfNot} ${Errors}
    StrCpy $NetzwachAutostart "1"
  ${EndIf}
!macroend

Function NetzwachRecordsPre
  !insertmacro NetzwachChooseDefaults
FunctionEnd

; This page comes before CPack's, whose settings of the page header are not made yet: the
; header image is set here for all pages, and CPack's own setting of it is let through.
!define MUI_HEADERIMAGE
!define MUI_PAGE_HEADER_TEXT "Ordner für die Aufzeichnungen"
!define MUI_PAGE_HEADER_SUBTEXT "Hier legt Netzwach NETZWACH.DAT, NETZWACH.TMP und NETZWACH.BCK an."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Netzwach schreibt seine Aufzeichnungen in diesen Ordner. Beim Deinstallieren bleibt er erhalten."
!define MUI_DIRECTORYPAGE_VARIABLE $NetzwachRecords
!define MUI_PAGE_CUSTOMFUNCTION_PRE NetzwachRecordsPre
!insertmacro MUI_PAGE_DIRECTORY
!undef MUI_HEADERIMAGE

!macro NetzwachInstallRecords
  ${If} $NetzwachRecords == ""
    !insertmacro NetzwachChooseDefaults
  ${EndIf}
  CreateDirectory "$NetzwachRecords"
  WriteRegStr HKLM "Software\Netzwach" "Records" "$NetzwachRecords"
  ${IfNot} ${Silent}
    MessageBox MB_YESNO "Netzwach bei jeder Anmeldung in einem eigenen Konsolenfenster starten?" IDNO +2
    StrCpy $NetzwachAutostart "1"
  ${EndIf}
  ${If} $NetzwachAutostart == "1"
    ; The shortcut starts in the records folder; COMSPEC names the bundled interpreter for
    ; Netzwach alone, as cmd.exe's copy does not flush the floppy copy to the disk.
    SetOutPath "$NetzwachRecords"
    CreateShortCut "$SMSTARTUP\Netzwach.lnk" "$SYSDIR\cmd.exe" \
      '/C "set "COMSPEC=$INSTDIR\netzwach-cmd.exe" && "$INSTDIR\netzwach.exe""' \
      "$INSTDIR\netzwach.exe" 0 SW_SHOWNORMAL
  ${EndIf}
!macroend

!macro NetzwachUninstallRecords
  ; The records stay: only the shortcut and the note of the folder go.
  SetShellVarContext all
  Delete "$SMSTARTUP\Netzwach.lnk"
  DeleteRegKey HKLM "Software\Netzwach"
!macroend
