// The private folders that viewed entries are extracted into, removed when the library unloads.
#ifndef XTRC_VIEW_FOLDERS_H
#define XTRC_VIEW_FOLDERS_H

#include <string>

namespace xtrc {

// Makes a new folder of mode 0700 under the temporary directory; answers its path, "" when
// none could be made.
std::string NewViewFolder();

}  // namespace xtrc

#endif
