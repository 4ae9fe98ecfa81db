// The library-wide settings.
#include "settings.hpp"

namespace xtrc {

Settings& CurrentSettings() {
    static Settings settings;
    return settings;
}

}  // namespace xtrc
