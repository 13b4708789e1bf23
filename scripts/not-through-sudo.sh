# Sourced by ./run and ./test. Started through sudo, they leave build folders that belong to
# root, which a later run as the user cannot write; the installs ask sudo themselves, so the
# scripts are meant to be run as yourself. They still go on: a machine run by root alone (a
# container, a CI runner) has no other user to hand the folders to.
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ]; then
  echo "Note: ./$(basename "$0") runs as yourself, without sudo (it asks sudo for the installs);" \
    "the build folders made now belong to root." >&2
fi

# A build folder left by such a run, or by another user, cannot be written now: CMake would stop
# with a message about its own files that does not say why. Name the folder, its owner and the
# command that hands it back.
unwritable=$(find build -maxdepth 2 -type d ! -writable -print -quit 2>/dev/null || true)
if [ -n "$unwritable" ]; then
  echo "./$(basename "$0"): the build folder $PWD/$unwritable belongs to" \
    "$(stat -c %U "$unwritable"), so you ($(id -un)) cannot write it; a run through sudo leaves it so." >&2
  echo "Give the build folders back to yourself, then run again: sudo chown -R $(id -un): $PWD/build" >&2
  exit 1
fi
unset unwritable
