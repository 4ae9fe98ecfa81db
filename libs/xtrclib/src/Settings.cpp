// The library-wide settings.
#include "Settings.h"

namespace xtrc {

Settings& CurrentSettings() {
    static Settings settings;
    return settings;
}

}  // namespace xtrc
