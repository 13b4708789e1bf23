#!/usr/bin/env python3
"""Makes one tree shape for bench/shapes-benchmark.sh under FOLDER (which must not exist).

usage: bench/make-shape.py SHAPE FOLDER COUNT
  wide   COUNT folders of one small file each
  deep   COUNT levels of folders with 100-character names, a small file at every level
  huge   one folder of COUNT small files
  small  COUNT small files, 500 to a folder
  big    COUNT files of 256 MiB each
  mixed  COUNT files of 1 to 26 KiB of text, about six to a folder in folders three levels
         deep (55000 makes about 9,000 folders, like a system's headers and a Python library)
"""
import os
import sys

TEXT = b"hay and more hay, but not what the bench looks for\n" * 8


def wide(root, count):
    for i in range(count):
        folder = os.path.join(root, f"{i // 1000}", f"{i}")
        os.makedirs(folder)
        with open(os.path.join(folder, "a.txt"), "wb") as f:
            f.write(TEXT)


def deep(root, count):
    # Relative to the folder just made: a path from the root would soon pass PATH_MAX.
    fd = os.open(root, os.O_RDONLY | os.O_DIRECTORY)
    for i in range(count):
        name = f"{i:08d}" + "d" * 92
        os.mkdir(name, dir_fd=fd)
        child = os.open(name, os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
        os.close(fd)
        fd = child
        with open(os.open("a.txt", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=fd), "wb") as f:
            f.write(TEXT)
    os.close(fd)


def huge(root, count):
    fd = os.open(root, os.O_RDONLY | os.O_DIRECTORY)
    for i in range(count):
        with open(os.open(f"{i}.txt", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=fd), "wb") as f:
            f.write(b"hay\n")
    os.close(fd)


def small(root, count):
    for i in range(count):
        folder = os.path.join(root, f"{i // 500}")
        if i % 500 == 0:
            os.makedirs(folder)
        with open(os.path.join(folder, f"{i}.txt"), "wb") as f:
            f.write(TEXT)


def big(root, count):
    block = TEXT * ((1 << 20) // len(TEXT) + 1)
    block = block[: 1 << 20]
    for i in range(count):
        with open(os.path.join(root, f"{i}.txt"), "wb") as f:
            for _ in range(256):
                f.write(block)


def mixed(root, count):
    folders = max(1, count * 9 // 55)
    for i in range(count):
        f = i % folders
        folder = os.path.join(root, f"a{f % 30}", f"b{f // 30 % 30}", f"c{f // 900}")
        os.makedirs(folder, exist_ok=True)
        size = 1024 + (i * 7919) % (25 * 1024)
        with open(os.path.join(folder, f"{i}.{('h', 'py', 'c', 'txt')[i % 4]}"), "wb") as out:
            out.write((TEXT * (size // len(TEXT) + 1))[:size])


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("wide", "deep", "huge", "small", "big", "mixed"):
        sys.exit(__doc__)
    shape, root, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    os.makedirs(root)
    globals()[shape](root, count)


if __name__ == "__main__":
    main()
