// The library's questions in each message language.
#ifndef CMPRLIB_MESSAGES_H
#define CMPRLIB_MESSAGES_H

#include <string>

namespace cmpr {

// Asks whether to replace the entry name; answers true for yes. With CMPR_LANG_NONE, or no
// host services, the answer is no.
bool AskReplace(int language, const std::string& name, bool newer);

}  // namespace cmpr

#endif
