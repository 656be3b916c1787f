#pragma once

#include <QIODevice>
#include <QString>

#include <sys/types.h>

class QFile;

// Files that hold personal data (activity and import logs, transaction files, their copies and
// backups) are readable by their owner alone: a new one is made 0600. In a folder shared by a
// group, one whose set-group-ID bit is set so that what is made in it belongs to the folder's
// group, a new one is made 0660: the members of the group share it, other users see nothing.
// A file that exists already loses every permission of other users when this user owns it;
// the permissions of its owner and group stay as they are.

// The mode of a new private file in the folder.
mode_t PrivateFileMode(const QString& folder);

// open(2) with the flags given (O_CLOEXEC is added); with O_CREAT a new file gets the private
// mode whatever the umask says. -1 with errno set on failure.
int OpenPrivateFile(const QString& path, int flags);

// Opens the file its name names as a private file: WriteOnly (emptied unless Append is given)
// or ReadWrite, created when missing.
bool OpenPrivateFile(QFile& file, QIODevice::OpenMode mode);
