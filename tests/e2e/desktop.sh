#!/bin/sh
# One end-to-end scenario on a desktop of its own: run as the first process of a private process
# namespace, with a home folder of its own set before the session bus starts (the services the
# bus starts write there), so that no other run's Orca or stored desktop switch takes part.
#
#   unshare --pid --fork --mount-proc sh desktop.sh RUNDIR SCENARIO
home=$(mktemp -d /tmp/pavena-desktop-XXXXXX)
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
  XDG_CACHE_HOME=$home/.cache dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/e2e.py" "$@"
status=$?
rm -rf "$home"
exit $status
