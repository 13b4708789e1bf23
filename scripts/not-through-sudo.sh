# Sourced by ./run and ./test. Started through sudo, they would leave build folders that belong
# to root, and a later run as the user could not write them; the installs ask sudo themselves.
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ]; then
  echo "Run ./$(basename "$0") as yourself, not through sudo: it asks sudo for the installs," \
    "and build folders made as root cannot be written later." >&2
  exit 1
fi
