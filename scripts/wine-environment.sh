# Sourced by the scripts that run Windows programs under Wine in a prefix of
# the build's own (wine-run.sh, wine-session.sh); never run.

# Wine's variables for PREFIX, and no display until a session gives one. Mono
# and Gecko stay uninstalled: nothing here needs .NET or HTML, and offering
# them would open a dialog. No menu builder: the Start-menu shortcuts that an
# installer makes stay inside the prefix, out of the user's own menus.
wine_environment() {
  export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  unset DISPLAY WAYLAND_DISPLAY
  # Wine writes file names in the character set of LC_CTYPE: without UTF-8
  # (no locale set, as on a bare machine) a name with "á" cannot be made.
  # The user's regional settings follow LC_MESSAGES and LANG, not this.
  if [[ "$(locale charmap 2>/dev/null)" != "UTF-8" ]]; then
    # An LC_ALL (LC_ALL=C, say) outranks LC_CTYPE: the locale it names goes
    # to LANG instead, under which every other category keeps it.
    if [[ -n "${LC_ALL:-}" ]]; then
      local all=$LC_ALL name
      for name in $(compgen -e LC_); do unset "$name"; done
      export LANG=$all
    fi
    export LC_CTYPE=C.UTF-8
  fi
}
