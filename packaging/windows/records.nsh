; The installer's own part, beside CPack's template: the folder for the records and the way
; Netzwach starts, on a page of their own after the start menu's; the records' rights; the
; event log's source; and what the uninstaller stops and keeps.
;  - The folder: the one registered in HKLM\Software\Netzwach (value Records) by an earlier
;    install, which an uninstall leaves there, so that an update or a new install never
;    splits the records; else %ProgramData%\Netzwach; /RECORDS=FOLDER in silent mode. A
;    folder that cannot be made is refused before anything is installed or registered.
;  - The way: at switch-on as the service Netzwach (/DIENST), recommended for a PC whose
;    mains is switched from outside; at log-on in a console window (/AUTOSTART); or by hand.
;    Choosing one removes the other. A silent reinstall without either keeps the way before.
!include "FileFunc.nsh"
!include "nsDialogs.nsh"

Var NetzwachRecords
Var NetzwachWay
Var NetzwachDefaultsRead
Var NetzwachServiceChoice
Var NetzwachLogonChoice
Var NetzwachFolderField
Var NetzwachMetrics
Var NetzwachMetricsChoice

!define NETZWACH_KEY "Software\Netzwach"
!define NETZWACH_SERVICE_KEY "SYSTEM\CurrentControlSet\Services\Netzwach"
!define NETZWACH_EVENT_SOURCE_KEY "SYSTEM\CurrentControlSet\Services\EventLog\Application\Netzwach"

;   /RECORDS=FOLDER, /RECORDS="FOLDER" and, as PowerShell passes an argument with a blank,
; "/RECORDS=FOLDER" quoted as a whole, which GetOptions does not see.
!macro NetzwachRecordsOption
  ClearErrors
  ${GetOptions} $R0 "/RECORDS=" $R1
  ${IfNot} ${Errors}
    StrCpy $NetzwachRecords $R1
  ${EndIf}
  Push $R0
  Push '"/RECORDS='
  Call StrStr
  Pop $R1
  ${If} $R1 != ""
    StrCpy $R1 $R1 "" 10
    StrCpy $R2 0
    ${Do}
      StrCpy $R3 $R1 1 $R2
      ${If} $R3 == '"'
      ${OrIf} $R3 == ""
        ${ExitDo}
      ${EndIf}
      IntOp $R2 $R2 + 1
    ${Loop}
    StrCpy $NetzwachRecords $R1 $R2
  ${EndIf}
!macroend

!macro NetzwachChooseDefaults
  ${If} $NetzwachDefaultsRead != "1"
    StrCpy $NetzwachDefaultsRead "1"
    SetShellVarContext all
    SetRegView 64
    ReadRegStr $NetzwachRecords HKLM "${NETZWACH_KEY}" "Records"
    ReadRegStr $NetzwachWay HKLM "${NETZWACH_KEY}" "Start"
    ReadRegStr $NetzwachMetrics HKLM "${NETZWACH_KEY}" "Metriken"
    ${GetParameters} $R0
    !insertmacro NetzwachRecordsOption
    ${If} $NetzwachRecords == ""
      StrCpy $NetzwachRecords "$APPDATA\Netzwach"
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/DIENST" $R1
    ${IfNot} ${Errors}
      StrCpy $NetzwachWay "Dienst"
    ${Else}
      ClearErrors
      ${GetOptions} $R0 "/AUTOSTART" $R1
      ${IfNot} ${Errors}
        StrCpy $NetzwachWay "Anmeldung"
      ${EndIf}
    ${EndIf}
    ; The fleet's metrics for windows_exporter's textfile collector: /METRIKEN=FOLDER, or
    ; /METRIKEN for its folder beside the exporter.
    ClearErrors
    ${GetOptions} $R0 "/METRIKEN=" $R1
    ${IfNot} ${Errors}
      StrCpy $NetzwachMetrics $R1
    ${Else}
      ClearErrors
      ${GetOptions} $R0 "/METRIKEN" $R1
      ${IfNot} ${Errors}
        StrCpy $NetzwachMetrics "$PROGRAMFILES64\windows_exporter\textfile_inputs"
      ${EndIf}
    ${EndIf}
    ; The dialog proposes the service on a first install.
    ${If} $NetzwachWay == ""
    ${AndIfNot} ${Silent}
      StrCpy $NetzwachWay "Dienst"
    ${EndIf}
  ${EndIf}
!macroend

; Makes the folder; leaves "1" in $R9 when it is there afterwards.
!macro NetzwachMakeFolder
  StrCpy $R9 "0"
  ClearErrors
  CreateDirectory "$NetzwachRecords"
  ${IfNot} ${Errors}
  ${AndIf} ${FileExists} "$NetzwachRecords\*.*"
    StrCpy $R9 "1"
  ${EndIf}
!macroend

Function NetzwachPageShow
  !insertmacro NetzwachChooseDefaults
  !insertmacro MUI_HEADER_TEXT "Aufzeichnungen und Start" \
    "Wo Netzwach NETZWACH.DAT, NETZWACH.TMP und NETZWACH.BCK anlegt, und wann es startet."
  nsDialogs::Create 1018
  Pop $R0
  ${NSD_CreateLabel} 0 0 100% 20u "Ordner für die Aufzeichnungen (er bleibt beim Deinstallieren erhalten):"
  Pop $R0
  ${NSD_CreateDirRequest} 0 22u 80% 12u "$NetzwachRecords"
  Pop $NetzwachFolderField
  ${NSD_CreateBrowseButton} 82% 21u 18% 14u "Durchsuchen..."
  Pop $R0
  ${NSD_OnClick} $R0 NetzwachBrowse
  ${NSD_CreateLabel} 0 46u 100% 10u "Netzwach starten:"
  Pop $R0
  ${NSD_CreateRadioButton} 0 56u 100% 14u "beim Einschalten des Rechners, als Dienst, ohne Anmeldung (empfohlen)"
  Pop $NetzwachServiceChoice
  ${NSD_CreateRadioButton} 0 72u 100% 14u "bei jeder Anmeldung in einem eigenen Konsolenfenster"
  Pop $NetzwachLogonChoice
  ${NSD_CreateRadioButton} 0 88u 100% 14u "nur von Hand"
  Pop $R0
  ${NSD_CreateCheckbox} 0 110u 100% 14u "Messwerte für windows_exporter alle 5 Minuten schreiben (textfile_inputs)"
  Pop $NetzwachMetricsChoice
  ${If} $NetzwachMetrics != ""
    ${NSD_Check} $NetzwachMetricsChoice
  ${EndIf}
  ${If} $NetzwachWay == "Dienst"
    ${NSD_Check} $NetzwachServiceChoice
  ${ElseIf} $NetzwachWay == "Anmeldung"
    ${NSD_Check} $NetzwachLogonChoice
  ${Else}
    ${NSD_Check} $R0
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function NetzwachBrowse
  ${NSD_GetText} $NetzwachFolderField $R0
  nsDialogs::SelectFolderDialog "Ordner für die Aufzeichnungen" "$R0"
  Pop $R0
  ${If} $R0 != "error"
    ${NSD_SetText} $NetzwachFolderField "$R0"
  ${EndIf}
FunctionEnd

Function NetzwachPageLeave
  ${NSD_GetText} $NetzwachFolderField $NetzwachRecords
  StrCpy $NetzwachWay "Hand"
  ${NSD_GetState} $NetzwachServiceChoice $R0
  ${If} $R0 == ${BST_CHECKED}
    StrCpy $NetzwachWay "Dienst"
  ${EndIf}
  ${NSD_GetState} $NetzwachLogonChoice $R0
  ${If} $R0 == ${BST_CHECKED}
    StrCpy $NetzwachWay "Anmeldung"
  ${EndIf}
  ${NSD_GetState} $NetzwachMetricsChoice $R0
  ${If} $R0 == ${BST_CHECKED}
    ${If} $NetzwachMetrics == ""
      StrCpy $NetzwachMetrics "$PROGRAMFILES64\windows_exporter\textfile_inputs"
    ${EndIf}
  ${Else}
    StrCpy $NetzwachMetrics ""
  ${EndIf}
  !insertmacro NetzwachMakeFolder
  ${If} $R9 != "1"
    MessageBox MB_OK|MB_ICONSTOP "Der Ordner $\"$NetzwachRecords$\" lässt sich nicht anlegen (kein solches Laufwerk oder keine Rechte). Bitte einen anderen wählen."
    Abort
  ${EndIf}
FunctionEnd

!macro NetzwachRecordsPage
  Page custom NetzwachPageShow NetzwachPageLeave
!macroend

; Waits until the service has stopped, at most about 20 seconds.
!macro NetzwachStopService UN
  nsExec::ExecToStack '"$SYSDIR\sc.exe" stop Netzwach'
  Pop $R0
  Pop $R1
  ${If} $R0 == "0"
    ${ForEach} $R2 1 40 + 1
      nsExec::ExecToStack '"$SYSDIR\sc.exe" query Netzwach'
      Pop $R0
      Pop $R1
      ; CPack's template has StrStr, for the installer and the uninstaller.
      Push $R1
      Push "STOPPED"
      Call ${UN}StrStr
      Pop $R3
      ${If} $R3 != ""
      ${OrIf} $R0 != "0"
        ${Break}
      ${EndIf}
      Sleep 500
    ${Next}
  ${EndIf}
  nsExec::ExecToStack '"$SYSDIR\sc.exe" delete Netzwach'
  Pop $R0
  Pop $R1
!macroend

; Before any file: the folder made or the install refused, and the running service stopped,
; so that its program can be replaced.
!macro NetzwachBeforeInstall
  !insertmacro NetzwachChooseDefaults
  !insertmacro NetzwachMakeFolder
  ${If} $R9 != "1"
    MessageBox MB_OK|MB_ICONSTOP "Der Ordner $\"$NetzwachRecords$\" für die Aufzeichnungen lässt sich nicht anlegen. Es wurde nichts installiert." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  !insertmacro NetzwachStopService ""
!macroend

; The metrics every 5 minutes, as the timer does on Linux: a scheduled task of the system's
; account, made from an XML definition (the only form wine's schtasks takes; wine never runs
; it, so a failure there is only noted).
!macro NetzwachMetricsTask
  nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /delete /tn Netzwach-Metriken /f'
  Pop $R0
  ${If} $NetzwachMetrics != ""
    CreateDirectory "$NetzwachMetrics"
    ; Kept beside the programs, so that an administrator sees what the task does (and can make it
    ; again with schtasks /create /xml).
    FileOpen $R1 "$INSTDIR\Metriken-Aufgabe.xml" w
    FileWriteWord $R1 0xFEFF
    FileWriteUTF16LE $R1 '<?xml version="1.0" encoding="UTF-16"?>$\r$\n'
    FileWriteUTF16LE $R1 '<Task version="1.2" xmlns="http://schemas.microsoft.com/windows/2004/02/mit/task">$\r$\n'
    FileWriteUTF16LE $R1 '  <RegistrationInfo><Description>Netzwach: Messwerte für windows_exporter</Description></RegistrationInfo>$\r$\n'
    FileWriteUTF16LE $R1 '  <Triggers><TimeTrigger><StartBoundary>2000-01-01T00:00:00</StartBoundary><Repetition><Interval>PT5M</Interval></Repetition><Enabled>true</Enabled></TimeTrigger></Triggers>$\r$\n'
    FileWriteUTF16LE $R1 '  <Principals><Principal id="System"><UserId>S-1-5-18</UserId></Principal></Principals>$\r$\n'
    FileWriteUTF16LE $R1 '  <Settings><MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy><DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries><StopIfGoingOnBatteries>false</StopIfGoingOnBatteries><StartWhenAvailable>true</StartWhenAvailable><ExecutionTimeLimit>PT2M</ExecutionTimeLimit><Enabled>true</Enabled></Settings>$\r$\n'
    FileWriteUTF16LE $R1 '  <Actions Context="System"><Exec><Command>"$INSTDIR\netzwach-auswertung.exe"</Command><Arguments>--prometheus "$NetzwachMetrics\netzwach.prom" "$NetzwachRecords\NETZWACH.DAT"</Arguments></Exec></Actions>$\r$\n'
    FileWriteUTF16LE $R1 '</Task>$\r$\n'
    FileClose $R1
    nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /create /tn Netzwach-Metriken /xml "$INSTDIR\Metriken-Aufgabe.xml" /f'
    Pop $R0
    ${If} $R0 != "0"
      DetailPrint "Die geplante Aufgabe Netzwach-Metriken ließ sich nicht anlegen ($R0)."
    ${EndIf}
    WriteRegStr HKLM "${NETZWACH_KEY}" "Metriken" "$NetzwachMetrics"
  ${Else}
    Delete "$INSTDIR\Metriken-Aufgabe.xml"
    DeleteRegValue HKLM "${NETZWACH_KEY}" "Metriken"
  ${EndIf}
!macroend

!macro NetzwachInstallRecords
  WriteRegStr HKLM "${NETZWACH_KEY}" "Records" "$NetzwachRecords"
  WriteRegStr HKLM "${NETZWACH_KEY}" "Start" "$NetzwachWay"
  ; The event log shows the service's lines through the message table in netzwach.exe.
  WriteRegExpandStr HKLM "${NETZWACH_EVENT_SOURCE_KEY}" "EventMessageFile" "$INSTDIR\netzwach.exe"
  WriteRegDWORD HKLM "${NETZWACH_EVENT_SOURCE_KEY}" "TypesSupported" 7
  Delete "$SMSTARTUP\Netzwach.lnk"
  ; Administrators and the system may do everything; the rest follows the way. The groups by
  ; their SIDs, whose names differ by the language of Windows.
  StrCpy $R5 '"$SYSDIR\icacls.exe" "$NetzwachRecords" /inheritance:r /grant:r "*S-1-5-32-544:(OI)(CI)F" "*S-1-5-18:(OI)(CI)F"'
  ${If} $NetzwachWay == "Dienst"
    ; A virtual account of its own: only this service writes the records, Users read them
    ; (the report) but cannot change them.
    nsExec::ExecToLog '"$SYSDIR\sc.exe" create Netzwach binPath= "\"$INSTDIR\netzwach.exe\" --dienst" start= auto obj= "NT SERVICE\Netzwach" DisplayName= "Netzwach"'
    Pop $R0
    WriteRegStr HKLM "${NETZWACH_SERVICE_KEY}" "Description" "Hält fest, wann der Rechner eingeschaltet wurde und wann er zuletzt lief, bevor der Strom ausfiel."
    nsExec::ExecToLog '$R5 "NT SERVICE\Netzwach:(OI)(CI)M" "*S-1-5-32-545:(OI)(CI)RX"'
    Pop $R0
  ${Else}
    ; In a window the user who logs on writes.
    nsExec::ExecToLog '$R5 "*S-1-5-32-545:(OI)(CI)M"'
    Pop $R0
  ${EndIf}
  ; The window's start: the shortcut enters the records folder itself, so that a folder that
  ; has gone is reported rather than the files made elsewhere; COMSPEC names the bundled
  ; interpreter for Netzwach alone, as cmd.exe's copy does not flush the floppy copy to the
  ; disk; a start that ends with a message (a second copy: 99) waits for a key.
  StrCpy $R6 '/C "cd /d "$NetzwachRecords" && set "COMSPEC=$INSTDIR\netzwach-cmd.exe" && "$INSTDIR\netzwach.exe" || pause"'
  ${If} $NetzwachWay == "Anmeldung"
    CreateShortCut "$SMSTARTUP\Netzwach.lnk" "$SYSDIR\cmd.exe" $R6 "$INSTDIR\netzwach.exe" 0 SW_SHOWNORMAL
  ${EndIf}
  ; The start menu, in German: the window's start where that is the way, the report of the
  ; records as a page in the browser, the guide, and the uninstall.
  !insertmacro MUI_STARTMENU_GETFOLDER Application $R7
  ${If} $R7 != ""
    SetOutPath "$INSTDIR"
    Delete "$SMPROGRAMS\$R7\Netzwach im Fenster.lnk"
    ${If} $NetzwachWay != "Dienst"
      CreateShortCut "$SMPROGRAMS\$R7\Netzwach im Fenster.lnk" "$SYSDIR\cmd.exe" $R6 "$INSTDIR\netzwach.exe" 0 SW_SHOWNORMAL
    ${EndIf}
    CreateShortCut "$SMPROGRAMS\$R7\Auswertung der Aufzeichnungen.lnk" "$SYSDIR\cmd.exe" \
      '/C ""$INSTDIR\netzwach-auswertung.exe" --html "%TEMP%\Netzwach-Auswertung.html" "$NetzwachRecords\NETZWACH.DAT" && start "" "%TEMP%\Netzwach-Auswertung.html" || pause"' \
      "$INSTDIR\netzwach-auswertung.exe" 0 SW_SHOWMINIMIZED
    CreateShortCut "$SMPROGRAMS\$R7\Benutzerhandbuch.lnk" "$INSTDIR\Benutzerhandbuch.txt"
    Delete "$SMPROGRAMS\$R7\Uninstall.lnk"
    CreateShortCut "$SMPROGRAMS\$R7\Netzwach deinstallieren.lnk" "$INSTDIR\Uninstall.exe"
  ${EndIf}
  !insertmacro NetzwachMetricsTask
  ; The uninstall entry's size, which CPack's template does not write.
  ${GetSize} "$INSTDIR" "/S=0K" $R0 $R1 $R2
  IntFmt $R0 "0x%08X" $R0
  WriteRegDWORD HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Netzwach" "EstimatedSize" $R0
!macroend

!macro NetzwachUninstallRecords
  ; The records stay, and so does the note of their folder, for a later install: only the
  ; service, the shortcut, the event source and the way go.
  SetShellVarContext all
  SetRegView 64
  !insertmacro NetzwachStopService "un."
  Delete "$SMSTARTUP\Netzwach.lnk"
  !insertmacro MUI_STARTMENU_GETFOLDER Application $R7
  Delete "$SMPROGRAMS\$R7\Netzwach im Fenster.lnk"
  Delete "$SMPROGRAMS\$R7\Auswertung der Aufzeichnungen.lnk"
  Delete "$SMPROGRAMS\$R7\Benutzerhandbuch.lnk"
  Delete "$SMPROGRAMS\$R7\Netzwach deinstallieren.lnk"
  DeleteRegKey HKLM "${NETZWACH_EVENT_SOURCE_KEY}"
  DeleteRegValue HKLM "${NETZWACH_KEY}" "Start"
  DeleteRegValue HKLM "${NETZWACH_KEY}" "Metriken"
  nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /delete /tn Netzwach-Metriken /f'
  Pop $R0
  Delete "$INSTDIR\Metriken-Aufgabe.xml"
!macroend
