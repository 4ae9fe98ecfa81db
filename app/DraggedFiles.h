// DraggedFiles.h - the local files that a drag from a file manager carries.
#ifndef ARCWELL_DRAGGEDFILES_H
#define ARCWELL_DRAGGEDFILES_H

#include <QStringList>

class QMimeData;

// The local files among what is dragged, in order; none for no data.
QStringList DraggedFiles(const QMimeData* data);

#endif
