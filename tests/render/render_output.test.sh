#!/bin/bash
# rulivane-render's output file under faults: a full disk, devices, pipes,
# links (one planted by another user) and folders where the file should go.
# A failed write exits 2 with one line naming the file and the reason and
# leaves no file behind; what is not a regular file is never replaced.
set -u
BUILD="$1"
R="$BUILD/rulivane-render"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
. "$(dirname "$0")/../support/lib.sh"

[ "$(id -u)" -eq 0 ] || skip "devices and mounts need root"
mknod "$T/probe" c 1 3 2>/dev/null || skip "cannot make device nodes here"
rm -f "$T/probe"
unshare -m true 2>/dev/null || skip "cannot make a mount namespace here"

render() { # output, then status and stderr in $T/status, $T/err
    "$R" --size 64x48 --format png -o "$1" 2>"$T/err" >/dev/null
    echo $? >"$T/status"
}
status() { test "$(cat "$T/status")" -eq "$1"; }
failed() { # what, file named in the message, reason
    check "$1: status 2" status 2
    check "$1: one line naming the file and why" \
        bash -c "test \$(wc -l <'$T/err') -eq 1 && grep -qF -- '$2' '$T/err' && grep -qF -- '$3' '$T/err'"
}
no_leftovers() { # what, folder
    check "$1: no temporary file left" bash -c "! ls -A '$2' | grep -q '\\.tmp\$'"
}

# A full disk: a private tmpfs in a mount namespace of the renderer's own.
mkdir "$T/full"
unshare -m bash -c "
    mount -t tmpfs -o size=64k tmpfs '$T/full' || exit 99
    echo old >'$T/full/keep.png'
    dd if=/dev/zero of='$T/full/filler' bs=4k 2>/dev/null
    '$R' --size 2000x2000 -o '$T/full/new.png' 2>'$T/err-new'; echo \$? >'$T/status-new'
    '$R' --size 2000x2000 -o '$T/full/keep.png' 2>'$T/err-keep'; echo \$? >'$T/status-keep'
    ls -A '$T/full' >'$T/listing'
    cat '$T/full/keep.png' >'$T/kept'
"
if [ $? -eq 99 ]; then
    echo "# no tmpfs mount here: the full-disk cases are not run"
else
    for which in new keep; do
        cp "$T/err-$which" "$T/err"
        cp "$T/status-$which" "$T/status"
        failed "full disk, $which file" "$T/full/$which.png" "No space left on device"
    done
    check "full disk: the new file is not there" bash -c "! grep -qx new.png '$T/listing'"
    check "full disk: the old file is kept as it was" grep -qx old "$T/kept"
    check "full disk: no temporary file left" bash -c "! grep -q '\\.tmp\$' '$T/listing'"
fi

# A device (the null device's numbers) in our folder, directly and through
# a link: written to, and still the device afterwards.
mknod "$T/null" c 1 3
ln -s null "$T/to-null"
for target in null to-null; do
    render "$T/$target"
    check "device $target: written" status 0
    check "device $target: still a character device" test -c "$T/null"
done
check "device: the link is still a link" test -L "$T/to-null"
no_leftovers "device" "$T"

# A device that fails every write.
mknod "$T/full-dev" c 1 7
render "$T/full-dev"
failed "the full device" "$T/full-dev" "No space left on device"
check "the full device: still a character device" test -c "$T/full-dev"

# A pipe: written to when someone reads it; refused at once when no one does.
# The test holds the reading end itself (open before the renderer starts);
# the small picture fits in the pipe's buffer.
mkfifo "$T/pipe"
exec 3<>"$T/pipe"
render "$T/pipe"
check "pipe with a reader: written" status 0
check "pipe with a reader: the reader got a PNG" \
    test "$(timeout 10 head -c 4 <&3 | tail -c 3)" = PNG
exec 3<&-
render "$T/pipe"
failed "pipe without a reader" "$T/pipe" "No such device or address"
check "pipe: still a pipe" test -p "$T/pipe"

# A folder and a socket where the file should be: refused, left as they are.
mkdir "$T/folder.png"
render "$T/folder.png"
failed "a folder" "$T/folder.png" "Is a directory"
check "a folder: still a folder" test -d "$T/folder.png"
python3 -c "import socket; socket.socket(socket.AF_UNIX).bind('$T/sock.png')"
render "$T/sock.png"
failed "a socket" "$T/sock.png" "not a regular file"
check "a socket: still a socket" test -S "$T/sock.png"

# Links to regular files are followed, a dangling one to where it points.
mkdir "$T/real"
echo old >"$T/real/file.png"
ln -s real/file.png "$T/link.png"
ln -s real/new.png "$T/dangling.png"
for link in link dangling; do
    render "$T/$link.png"
    check "$link link: written" status 0
    check "$link link: still a link" test -L "$T/$link.png"
done
check "link: the target holds the picture" bash -c "file '$T/real/file.png' | grep -q 'PNG image data, 64 x 48'"
check "dangling link: the target is made" bash -c "file '$T/real/new.png' | grep -q 'PNG image data, 64 x 48'"
no_leftovers "links" "$T/real"

# A shared sticky folder (as /tmp is) where another user planted a link to
# a file of ours: the link is not followed and the file is left alone, as
# the kernel's protected-symlinks rule has it. Our own link there is.
mkdir -m 1777 "$T/shared"
mkdir "$T/private"
echo secret >"$T/private/mine.png"
ln -s "$T/private/mine.png" "$T/shared/planted.png"
chown -h 65534:65534 "$T/shared/planted.png"
render "$T/shared/planted.png"
failed "another user's link in a shared folder" "$T/shared/planted.png" "symbolic link of another user"
check "another user's link: our file is left alone" grep -qx secret "$T/private/mine.png"
check "another user's link: still a link" test -L "$T/shared/planted.png"
ln -s "$T/private/mine.png" "$T/shared/own.png"
render "$T/shared/own.png"
check "our own link in a shared folder: written" status 0
check "our own link: the target holds the picture" bash -c "file '$T/private/mine.png' | grep -q 'PNG image data, 64 x 48'"
no_leftovers "shared folder" "$T/shared"

finish
