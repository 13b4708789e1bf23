#!/usr/bin/env python3
"""Drops every file under the folders given from the page cache, so that the next search reads
them from the disk: posix_fadvise(POSIX_FADV_DONTNEED) on each file. Needs no privileges; only
file contents are dropped, not the folders' own entries. Links are not followed.

usage: bench/evict-page-cache.py FOLDER...
"""
import os
import sys


def evict(path):
    try:
        fd = os.open(path, os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK)
    except OSError:
        return
    try:
        os.fdatasync(fd)  # dirty pages would stay cached
        os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
    except OSError:
        pass
    finally:
        os.close(fd)


def main(folders):
    if not folders:
        sys.exit(__doc__)
    for folder in folders:
        for parent, _, files in os.walk(folder):
            for name in files:
                evict(os.path.join(parent, name))


if __name__ == "__main__":
    main(sys.argv[1:])
