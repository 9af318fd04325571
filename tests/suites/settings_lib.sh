# The settings screens' cases, sourced after lib.sh and manager_lib.sh.

# From the list, the first element selected: the menu, its Applications
# submenu, Settings.
open_settings=('key soft2' idle 'key select' idle 'key down' idle 'key down' idle 'key down' idle 'key down' idle
  'key down' idle 'key select' idle)
# The form's soft keys: Cancel alone until a choice changes, then Save and Cancel.
unchanged_cancel='key soft1'
save='key soft1'
changed_cancel='key soft2'
# From the top of the permission form: the popup of "Reading your data",
# with the kinds switch off.
to_reading=('key down' idle 'key down' idle 'key down' idle 'key down' idle 'key down' idle 'key down' idle)
# Opens the focused popup and picks the element below or above the chosen one.
pick_next=('key select' idle 'key down' idle 'key select' idle)
pick_previous=('key select' idle 'key up' idle 'key select' idle)
# The End key on the list ends the manager.
leave=('key end')

# with_card: the home's folder root1 is a storage card.
with_card() {
  mkdir -p "$home/files/root1"
  printf '[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvale\\VYlo Trel\\StorageCards\\]\nFolders=root1\n' >"$home/registry"
}

# shots_equal NAME...: each "$home/NAME.png" against "$fixtures/NAME.png",
# a line for each that differs; SETTINGS_KEEP names a folder to copy them to.
shots_equal() {
  local shot differing
  for shot; do
    [ -n "${SETTINGS_KEEP:-}" ] && cp "$home/$shot.png" "$SETTINGS_KEEP/" 2>/dev/null
    differing=$(compare -metric AE "$fixtures/$shot.png" "$home/$shot.png" null: 2>&1)
    [ "$differing" = 0 ] || echo "$shot.png differs from the golden in ${differing:-every} pixels"
  done
}
