# Sourced by the tests that validate the AppStream metadata.
# appstream_overrides XML...: the validator's --override value for these
# files. Their ids are the desktop entries' own, which are no reverse domain
# names: that warning is let pass. A file without a home page (the build was
# told no ALAKZAT_HOMEPAGE, the default: the project names no public home,
# so there is no address to give) lets AppStream 1.0's url-homepage-missing
# pass as well, as a distribution's check of such a package would; the
# validators before 1.0 have no such tag, and refuse to override a tag they
# do not know.
appstream_overrides() {
  local overrides=cid-desktopapp-is-not-rdns=info xml
  for xml in "$@"; do
    grep -q '<url type="homepage">' "$xml" && continue
    local known
    known=$(appstreamcli validate --no-net --override=url-homepage-missing=info /dev/null 2>&1 || true)
    [[ $known == *"not recognized"* ]] || overrides+=,url-homepage-missing=info
    break
  done
  echo "$overrides"
}
