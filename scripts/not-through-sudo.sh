# Sourced by ./run and ./test. Started through sudo, they leave build folders that belong to
# root, which a later run as the user cannot write; the installs ask sudo themselves, so the
# scripts are meant to be run as yourself. They still go on: a machine run by root alone (a
# container, a CI runner) has no other user to hand the folders to.
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ]; then
  echo "Note: ./$(basename "$0") runs as yourself, without sudo (it asks sudo for the installs);" \
    "the build folders made now belong to root." >&2
fi
