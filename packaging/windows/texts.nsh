; The installer's own texts, in each language the project has them in. NSIS
; picks Windows' display language; a language with none of these gets the
; English ones, which is what NSIS warns about here.
!pragma warning disable 6040

LangString AlakzatAlreadyInstalled ${LANG_ENGLISH} "$(^Name) is already installed in this mode.$\n$\nUninstall the copy there is before installing this one?"
LangString AlakzatAlreadyInstalled ${LANG_HUNGARIAN} "Az $(^Name) már telepítve van ebben a módban.$\n$\nEltávolítja a meglévő példányt, mielőtt ezt telepíti?"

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
