; The installer's own texts, in each language the project has them in. NSIS
; picks Windows' display language; a language with none of these gets the
; English ones, which is what NSIS warns about here.
!pragma warning disable 6040

; One copy per computer: the copy there, in this mode or the other.
LangString AlakzatAlreadyInstalled ${LANG_ENGLISH} "$(^Name) is already installed in this mode, in $R3.$\n$\nReplace that copy with this version?"
LangString AlakzatAlreadyInstalled ${LANG_HUNGARIAN} "Az $(^Name) már telepítve van ebben a módban, itt: $R3.$\n$\nLecseréli azt a példányt erre a változatra?"
LangString AlakzatReplaceTheAllUsersCopy ${LANG_ENGLISH} "$(^Name) is already installed for all users of this computer, in $OtherCopy.$\n$\nA computer has one copy of it: replace that copy with this version, again for all users?"
LangString AlakzatReplaceTheAllUsersCopy ${LANG_HUNGARIAN} "Az $(^Name) már telepítve van a számítógép minden felhasználója számára, itt: $OtherCopy.$\n$\nEgy számítógépen egy példánya van: lecseréli azt erre a változatra, továbbra is minden felhasználó számára?"
LangString AlakzatReplaceTheCurrentUserCopy ${LANG_ENGLISH} "$(^Name) is already installed for you alone, in $OtherCopy.$\n$\nA computer has one copy of it: replace that copy with this version, again for you alone?"
LangString AlakzatReplaceTheCurrentUserCopy ${LANG_HUNGARIAN} "Az $(^Name) már telepítve van csak az Ön számára, itt: $OtherCopy.$\n$\nEgy számítógépen egy példánya van: lecseréli azt erre a változatra, továbbra is csak az Ön számára?"
LangString AlakzatReplaceBothCopies ${LANG_ENGLISH} "$(^Name) is installed twice on this computer, in $R3 and in $OtherCopy.$\n$\nReplace the first with this version and uninstall the second?"
LangString AlakzatReplaceBothCopies ${LANG_HUNGARIAN} "Az $(^Name) kétszer van telepítve a számítógépen: itt: $R3, és itt: $OtherCopy.$\n$\nLecseréli az elsőt erre a változatra, és eltávolítja a másodikat?"
LangString AlakzatAllUsersCopyNeedsAdministrator ${LANG_ENGLISH} "$(^Name) is already installed for all users of this computer, in $OtherCopy. A computer has one copy of it, and only an administrator may replace that one.$\n$\nNothing has been changed."
LangString AlakzatAllUsersCopyNeedsAdministrator ${LANG_HUNGARIAN} "Az $(^Name) már telepítve van a számítógép minden felhasználója számára, itt: $OtherCopy. Egy számítógépen egy példánya van, és azt csak rendszergazda cserélheti le.$\n$\nA telepítő semmit sem változtatott."

; What stops a change, named before anything is changed.
LangString AlakzatProgramRuns ${LANG_ENGLISH} "$(^Name) cannot be changed while this program of it runs:$\n$\n$Blocker$\nin $BlockerFolder$\n$\nClose it, then choose Retry. Cancel leaves everything as it is."
LangString AlakzatProgramRuns ${LANG_HUNGARIAN} "Az $(^Name) nem módosítható, amíg fut ez a programja:$\n$\n$Blocker$\nitt: $BlockerFolder$\n$\nZárja be, majd válassza az Ismét gombot. A Mégse gombbal minden marad, ahogy volt."
LangString AlakzatFileInUse ${LANG_ENGLISH} "$(^Name) cannot be changed while another program holds its file open:$\n$\n$Blocker$\nin $BlockerFolder$\n$\nClose that program, then choose Retry. Cancel leaves everything as it is."
LangString AlakzatFileInUse ${LANG_HUNGARIAN} "Az $(^Name) nem módosítható, amíg egy másik program nyitva tartja ezt a fájlját:$\n$\n$Blocker$\nitt: $BlockerFolder$\n$\nZárja be azt a programot, majd válassza az Ismét gombot. A Mégse gombbal minden marad, ahogy volt."

; What could not be done.
LangString AlakzatRemovingTheEarlierCopy ${LANG_ENGLISH} "Uninstalling the earlier copy in $R0"
LangString AlakzatRemovingTheEarlierCopy ${LANG_HUNGARIAN} "A korábbi példány eltávolítása innen: $R0"
LangString AlakzatEarlierCopyLeft ${LANG_ENGLISH} "The earlier copy in $R0 could not be uninstalled completely. This version is installed; uninstall the earlier one's files by hand."
LangString AlakzatEarlierCopyLeft ${LANG_HUNGARIAN} "A korábbi példányt (itt: $R0) nem sikerült teljesen eltávolítani. Ez a változat telepítve van; a korábbi fájljait kézzel kell törölni."
LangString AlakzatFilesLeft ${LANG_ENGLISH} "These files could not be removed:$R0$\n$\n$(^Name) stays installed; uninstall it again once nothing holds them."
LangString AlakzatFilesLeft ${LANG_HUNGARIAN} "Ezeket a fájlokat nem sikerült eltávolítani:$R0$\n$\nAz $(^Name) telepítve marad; távolítsa el újra, amikor már semmi sem használja őket."

LangString AlakzatAllUsersNeedsAdministrator ${LANG_ENGLISH} "Installing or uninstalling $(^Name) for all users of this computer needs an administrator's rights."
LangString AlakzatAllUsersNeedsAdministrator ${LANG_HUNGARIAN} "Az $(^Name) telepítéséhez vagy eltávolításához a számítógép minden felhasználója számára rendszergazdai jogok kellenek."

; The page that offers all users, shown only when the installer runs elevated.
LangString AlakzatModeTop ${LANG_ENGLISH} "Install $(^NameDA) only for yourself, or for all users of this computer? $(^ClickNext)"
LangString AlakzatModeTop ${LANG_HUNGARIAN} "Csak a saját számára telepíti az $(^NameDA) programot, vagy a számítógép minden felhasználója számára? $(^ClickNext)"
LangString AlakzatModeAllUsers ${LANG_ENGLISH} "For all users of this computer"
LangString AlakzatModeAllUsers ${LANG_HUNGARIAN} "A számítógép minden felhasználója számára"
LangString AlakzatModeCurrentUser ${LANG_ENGLISH} "Only for me"
LangString AlakzatModeCurrentUser ${LANG_HUNGARIAN} "Csak a saját számomra"
; Hungarian.nsh has no title for this page.
LangString MULTIUSER_TEXT_INSTALLMODE_TITLE ${LANG_HUNGARIAN} "Felhasználók"
LangString MULTIUSER_TEXT_INSTALLMODE_SUBTITLE ${LANG_HUNGARIAN} "Kinek a számára telepíti az $(^NameDA) programot?"
