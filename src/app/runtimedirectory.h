#pragma once

#include <QByteArray>
#include <QString>

namespace tinctor::app {

// This user's private directory for the files of a running copy, such as the lock file:
// XDG_RUNTIME_DIR when it names one, or else the fallback Qt programs take, runtime-USER in the
// system's temporary directory (/tmp, whatever TMPDIR says: every copy must find the same one).
// Private means a directory owned by this user, with mode 0700 exactly, or a link to one; a
// missing one is made so. The same rules as the toolkit's, so that the toolkit takes what is found
// here without a word. A relative XDG_RUNTIME_DIR is no directory at all: it would name a
// different one in each working directory, and so a lock in each.
// On Windows none is needed nor made: a running copy is known by a named mutex.
struct RuntimeDirectory {
    // Why XDG_RUNTIME_DIR was passed over.
    enum class Refusal {
        None,       // unset, or taken
        NotPrivate, // not a directory of this user's alone, and none can be made there
        Relative,   // not an absolute path
        NotUtf8,    // bytes the toolkit cannot name a file by: never decoded, never made
    };

    QString path; // empty when neither place will do
    Refusal environmentRefused = Refusal::None;
};

// environment: the bytes of XDG_RUNTIME_DIR, empty when unset; temporary: where the fallback goes.
// A link to a directory of this user's alone is that directory: path is the directory's own.
RuntimeDirectory findRuntimeDirectory(const QByteArray& environment, const QByteArray& temporary);

// Finds the directory for this process and sets XDG_RUNTIME_DIR to it before the toolkit starts,
// so that the toolkit does not warn, at each look-up, of one it has to pick itself. Says one line
// on standard error when XDG_RUNTIME_DIR names a directory that cannot be used. Nothing is made
// in the working directory.
RuntimeDirectory settleRuntimeDirectory();

// Where the single-copy guard's lock file goes, where there is no other arbiter; empty when
// nowhere, the copy then unguarded. On Unix: the toolkit's runtime location, which
// settleRuntimeDirectory has made the directory found, if any. On Windows: nowhere.
QString lockFilePath(const RuntimeDirectory& found);

} // namespace tinctor::app
