# shellcheck shell=sh
# The machine settings store as the program expects to find it: the settings root
# SOFTWARE/Quorlabs/Quorvex (SOFTWARE\<CompanyKey>\<product name>, see app/common/AppConstants.h)
# with its three subkeys. The program never creates it; the installer step and the Debian
# package's post-install step both call create_settings_store, so both make the same store.
# Plain POSIX sh: the package's maintainer scripts run under /bin/sh.
#
#   . scripts/settings-store.sh; create_settings_store /etc/quorvex/registry
#
# Only what is missing is made: stored values are never touched, so running it again (an
# upgrade, a second install) keeps every option the users set. The folders are readable by
# everyone, so every user's quorvex finds the store; only their owner may change values.
create_settings_store() {
  store_root=$1
  settings_root="$store_root/SOFTWARE/Quorlabs/Quorvex"
  for subkey in "General" "Events" "IDv Tags"; do
    mkdir -p "$settings_root/$subkey"
  done
  chmod 755 "$store_root" "$store_root/SOFTWARE" "$store_root/SOFTWARE/Quorlabs" "$settings_root" \
    "$settings_root/General" "$settings_root/Events" "$settings_root/IDv Tags"
}
